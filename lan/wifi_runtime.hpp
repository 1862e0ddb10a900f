// Shared state of the LAN sharing: the running flag, read by the listener at
// every turn, and everything else behind one lock.
#pragma once

#include "lan/horloge.hpp"
#include "lan/limites.hpp"
#include "lan/operations_appliquees.hpp"
#include "lan/tampon_partage.hpp"
#include "lan/tentatives.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <map>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace veldor::lan {

using json = nlohmann::json;  // objects keep their keys in ascending byte order

// The batch handed to the owner at a pull: the first `nombre` mutations of the
// queue, with the accounts and invitations when they came with it. Handed
// again by every pull until the owner confirms it stored it.
struct LotRemis {
  std::string id;
  std::size_t nombre = 0;
  json comptes_maj;
  json invitations_maj;
};

struct WifiState {
  std::string app_nom = "VELDOR";
  std::string app_version = "1.2.0";
  std::string identifiant_paquet = "com.veldor.app";
  json structure = json::object();
  std::vector<json> comptes;
  std::vector<json> invitations;
  json tables = json::object();
  // Per table, how many records at its start are the owner's (tables_hote.hpp).
  std::map<std::string, std::size_t, std::less<>> part_proprietaire;
  // The revision the last push gave, which names the owner's copy it left:
  // a delta names the copy it was made for.
  std::uint64_t revision_poussee = 0;
  // Names of the module tables of the owner's last snapshot: the only tables
  // a guest may write.
  std::set<std::string, std::less<>> tables_partagees;
  std::vector<json> tombstones;
  // Metadata of the files attached to records (pieces_jointes.hpp): the
  // owner's last push, then the queued ones.
  std::vector<json> pieces_jointes;
  std::vector<json> sessions;
  // Accepted guest changes the owner has not confirmed storing, oldest first;
  // kept on disk too (file_durable.hpp).
  std::vector<json> file_mutations;
  std::size_t octets_file_mutations = 0;  // their size as compact JSON
  std::size_t octets_pieces_en_attente = 0;  // the files their attachments left on disk
  std::optional<LotRemis> lot_remis;
  OperationsAppliquees operations_appliquees;
  bool file_durable_chargee = false;
  std::uintmax_t octets_file_durable = 0;  // size of its file, to know when to compact it
  std::uint64_t revision = 1;
  // Failed sign-ins, salts and joins; kept in the state file.
  Tentatives tentatives;
  bool comptes_modifies = false;
  bool invitations_modifiees = false;
  // What every guest's snapshot answer shares (all but its `compte`), made
  // for `revision_snapshot_partage`; every change of the data moves the revision.
  Partage snapshot_partage;
  std::uint64_t revision_snapshot_partage = 0;
  // Per table, its compact JSON as that snapshot wrote it, made after the push
  // `poussee_textes_tables` names: a guest's change only writes its own table
  // again (listed in `tables_a_reecrire`), not the whole file.
  std::map<std::string, std::string, std::less<>> textes_tables;
  std::optional<std::uint64_t> poussee_textes_tables;
  std::set<std::string, std::less<>> tables_a_reecrire;
  // Drawn at the first snapshot read: tells this process's copies from those
  // of an earlier run, whose revisions may come back.
  std::string instance;
  std::string adresse = "127.0.0.1";
  std::uint16_t port = 47820;
};

// Listeners that still hold their port. A mutex and a condition variable
// rather than std::atomic::wait: MinGW's runtime has no futex, and its atomic
// wait can miss a notify that comes between its check and its sleep, leaving
// the waiter asleep for good.
class EcouteursEnVie {
 public:
  void ajouter();
  void retirer();
  // Returns once no listener holds a port.
  void attendre_aucun();

 private:
  std::mutex verrou_;
  std::condition_variable aucun_;
  int nombre_ = 0;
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
  EcouteursEnVie ecouteurs_en_vie;
};

}  // namespace veldor::lan
