// The guests' accepted changes that the owner has not yet confirmed storing,
// and the memory of applied operations, kept in a journal beside the state
// file: one JSON line per event, on the disk before the guest gets its
// answer, so that a change answered 200 outlives the process.
#pragma once

#include "lan/wifi_runtime.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace veldor::lan {

// Beside the state file; nothing when the environment names no local data folder.
std::optional<std::filesystem::path> chemin_file_durable(const WifiState& etat);

// Each adds one line. A failed write is ignored, as for the state file: the
// change then lives in memory only.
void noter_mutation_acceptee(WifiState& etat, const json& mutation);
void noter_lot_remis(WifiState& etat);
// Also rewrites the file whole once it mostly holds changes already stored.
void noter_lot_confirme(WifiState& etat, const std::string& id);

// Once per state, at the first start: takes back the applied operations, the
// queue and the batch handed out but not confirmed, and replays that queue
// on the tables. A missing file changes nothing; unreadable lines are skipped.
void charger_file_durable(WifiState& etat);

}  // namespace veldor::lan
