// The owner's side of the exchange: pushing a snapshot, pulling guest changes.
#pragma once

#include "lan/wifi_runtime.hpp"

#include <cstdint>
#include <string_view>

namespace veldor::lan {

// Replaces the host's copy with the owner's data, keeping what guests changed
// since the last pull: accounts and invitations while their change flag is
// set, and the queued mutations replayed on the new tables.
void appliquer_snapshot(WifiState& etat, const json& snapshot);

// One queued guest change applied to the host's tables.
void rejouer_mutation(WifiState& etat, const json& mutation);

// The owner's changes since its last push: the lists that changed, and per
// table the records written (`fiches`) and the ids deleted (`supprimees`).
// Gives the tables a full push of the owner's store would give. False, and
// nothing changed, when `base` is not the revision the last push gave (the
// host holds another copy than the one the delta was made for).
bool appliquer_delta(WifiState& etat, const json& delta);

// Hands over the queue, with the accounts and invitations when the host
// changed them since the last pull, as a batch named by `lot`. Until the
// owner confirms it, every pull hands the same batch again.
json tirer_mutations(WifiState& etat, std::int64_t maintenant);

// The owner stored the batch: its mutations leave the queue. False when no
// batch of that name waits (already confirmed, or unknown).
bool confirmer_lot(WifiState& etat, std::string_view id);

}  // namespace veldor::lan
