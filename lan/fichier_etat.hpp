// The state file wifi_state.json: sessions and applied operations survive a
// restart of the host, so guests stay signed in.
#pragma once

#include "lan/wifi_runtime.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace veldor::lan {

// {local data}/VELDOR/{package folder}/wifi_state.json; nothing when the
// environment names no local data folder.
std::optional<std::filesystem::path> chemin_fichier_etat(const WifiState& etat);

// Replaces the file with the applied operations, the revision, the
// sessions and the counters of failed attempts. Failures are ignored: the file never fails a request.
void sauver_etat_wifi(const WifiState& etat);

// Takes back the sessions still valid, the applied operations, the
// counters of failed attempts still running and a larger revision. A missing or unreadable file changes nothing. Before that, once
// per state, the guests' changes not yet stored by the owner (file_durable.hpp).
void charger_etat_wifi(WifiState& etat, std::int64_t maintenant);

}  // namespace veldor::lan
