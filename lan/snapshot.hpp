// The owner's side of the exchange: pushing a snapshot, pulling guest changes.
#pragma once

#include "lan/wifi_runtime.hpp"

#include <cstdint>

namespace veldor::lan {

// Replaces the host's copy with the owner's data, keeping what guests changed
// since the last pull: accounts and invitations while their change flag is
// set, and the queued mutations replayed on the new tables.
void appliquer_snapshot(WifiState& etat, const json& snapshot);

// Hands over and empties the queue, with the accounts and invitations when
// the host changed them since the last pull.
json tirer_mutations(WifiState& etat, std::int64_t maintenant);

}  // namespace veldor::lan
