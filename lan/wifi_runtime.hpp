// Shared state of the LAN sharing: the running flag, read by the listener at
// every turn, and everything else behind one lock.
#pragma once

#include "lan/horloge.hpp"
#include "lan/limites.hpp"
#include "lan/tampon_partage.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace veldor::lan {

using json = nlohmann::json;  // objects keep their keys in ascending byte order

struct WifiState {
  std::string app_nom = "VELDOR";
  std::string app_version = "1.2.0";
  std::string identifiant_paquet = "com.veldor.app";
  json structure = json::object();
  std::vector<json> comptes;
  std::vector<json> invitations;
  json tables = json::object();
  // Names of the module tables of the owner's last snapshot: the only tables
  // a guest may write.
  std::set<std::string, std::less<>> tables_partagees;
  std::vector<json> tombstones;
  std::vector<json> sessions;
  std::vector<json> file_mutations;  // oldest first
  std::size_t octets_file_mutations = 0;  // their size as compact JSON
  std::deque<std::string> operations_appliquees;  // op_uuid values, oldest first
  std::uint64_t revision = 1;
  bool comptes_modifies = false;
  bool invitations_modifiees = false;
  // What every guest's snapshot answer shares (all but its `compte`), made
  // for `revision_snapshot_partage`; every change of the data moves the revision.
  Partage snapshot_partage;
  std::uint64_t revision_snapshot_partage = 0;
  std::string adresse = "127.0.0.1";
  std::uint16_t port = 47820;
};

struct WifiRuntime {
  std::atomic<bool> actif{false};
  std::mutex verrou;
  WifiState etat;

  // Read once per request and per command; tests put a clock of their own here
  // before the server starts.
  Horloge horloge = maintenant_ms;
  LimitesServeur limites;

  // Starts run one at a time, and each waits until the previous listener has
  // let its port go.
  std::mutex verrou_demarrage;
  std::atomic<int> ecouteurs_en_vie{0};
};

}  // namespace veldor::lan
