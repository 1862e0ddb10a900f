// Many guests writing while the owner pushes and pulls: every accepted change
// reaches the owner exactly once.
#include "donnees_essai.hpp"

#include <set>
#include <thread>

using namespace essai;

TEST(Concurrence, SeizeInvitesCentEcrituresChacunSansPerteNiDoublon) {
  constexpr int invites = 16;
  constexpr int ecritures = 100;
  ServeurEssai serveur(snapshot_essai());
  std::vector<std::string> jetons;
  for (int i = 0; i < invites; ++i) jetons.push_back(connecter(serveur, i % 2 ? "gerard" : "olga"));

  // The owner: its own copy of the table, updated from each pull and pushed back.
  std::atomic<bool> fini{false};
  std::vector<json> tirees;
  json table_proprietaire = snapshot_essai()["tables"]["voeux_universites"];
  const auto tirer = [&] {
    const json tirage = serveur.tirer();
    for (const json& mutation : tirage["mutations"]) {
      tirees.push_back(mutation);
      table_proprietaire.push_back(mutation["record"]);
    }
  };
  std::thread proprietaire([&] {
    json snapshot = snapshot_essai();
    while (!fini.load()) {
      tirer();
      snapshot["tables"]["voeux_universites"] = table_proprietaire;
      serveur.pousser(snapshot);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // leaves the guests some room on 2 cores
    }
  });

  std::vector<std::set<std::string>> acceptees(invites);
  std::vector<std::thread> clients;
  for (int i = 0; i < invites; ++i) {
    clients.emplace_back([&, i] {
      for (int n = 0; n < ecritures; ++n) {
        const std::string op = "op-" + std::to_string(i) + "-" + std::to_string(n);
        const json corps{
            {"type", "upsert"}, {"table", "voeux_universites"}, {"op_uuid", op}, {"record", {{"id", "fiche-" + op}}}};
        const auto reponse = serveur.post("/api/wifi/mutate", corps, jetons[i]);
        if (reponse.code == 200 && !reponse.corps_json().contains("idempotent")) acceptees[i].insert(op);
      }
    });
  }
  for (auto& client : clients) client.join();
  fini = true;
  proprietaire.join();
  tirer();

  std::set<std::string> toutes;
  for (const auto& ensemble : acceptees) toutes.insert(ensemble.begin(), ensemble.end());
  EXPECT_EQ(toutes.size(), static_cast<std::size_t>(invites * ecritures));
  std::multiset<std::string> vues;
  for (const json& mutation : tirees) vues.insert(mutation["op_uuid"].get<std::string>());
  EXPECT_EQ(vues.size(), toutes.size());
  EXPECT_EQ(std::set<std::string>(vues.begin(), vues.end()), toutes);
  // Guests see every record once: the owner's pushes plus the queue's replay.
  serveur.pousser(json{{"tables", {{"voeux_universites", table_proprietaire}}}});
  const json table = serveur.get("/api/wifi/snapshot", jetons[0]).corps_json()["tables"]["voeux_universites"];
  EXPECT_EQ(table.size(), toutes.size() + 1);
}
