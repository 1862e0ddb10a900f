// The host's copy of the module tables: first the owner's records, in the
// order of the owner's store (by id, as IndexedDB orders text keys), then the
// records guests created that the owner has not pushed back yet.
#pragma once

#include "lan/wifi_runtime.hpp"

#include <string>
#include <string_view>

namespace veldor::lan {

// Whether the table holds a record with this id.
bool fiche_presente(const WifiState& etat, const std::string& table, std::string_view id);

// Removes every record with this id.
void retirer_fiche(WifiState& etat, const std::string& table, const std::string& id);

// A guest's record: replaces the one with its id where it stands, or is appended.
void poser_fiche(WifiState& etat, const std::string& table, json record);

// The owner's record: put among the owner's records at the place of its id.
void placer_fiche_proprietaire(WifiState& etat, const std::string& table, json record);

}  // namespace veldor::lan
