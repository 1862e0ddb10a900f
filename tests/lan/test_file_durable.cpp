// Guest changes accepted but not yet stored by the owner: held until the
// owner confirms the batch that carries them, and kept on disk so that they
// outlive the host's process.
#include "donnees_essai.hpp"
#include "lan/commandes_wifi.hpp"
#include "lan/file_durable.hpp"
#include "lan/snapshot.hpp"

#include <set>

using namespace essai;

namespace {

json ecriture(const std::string& op, const std::string& id, const std::string& ville = "Nice") {
  return json{{"type", "upsert"}, {"table", "voeux_universites"}, {"op_uuid", op}, {"record", {{"id", id}, {"ville", ville}}}};
}

json suppression(const std::string& op, const std::string& id) {
  return json{{"type", "delete"}, {"table", "voeux_universites"}, {"op_uuid", op}, {"id", id}};
}

std::vector<std::string> operations(const json& tirage) {
  std::vector<std::string> ops;
  for (const json& mutation : tirage["mutations"]) ops.push_back(mutation["op_uuid"]);
  return ops;
}

std::set<std::string> ids(const json& table) {
  std::set<std::string> vus;
  for (const json& fiche : table) vus.insert(fiche["id"].get<std::string>());
  return vus;
}

std::filesystem::path journal() { return donnees_locales() / "VELDOR" / "com.veldor.orvanel" / "wifi_file_attente.jsonl"; }

}  // namespace

TEST(FileDurable, LeLotResteRemisJusquALaConfirmation) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  ASSERT_EQ(serveur.post("/api/wifi/mutate", ecriture("op-1", "n1"), jeton).code, 200);
  ASSERT_EQ(serveur.post("/api/wifi/mutate", suppression("op-2", "v1"), jeton).code, 200);

  const json premier = serveur.tirer_sans_confirmer();
  ASSERT_TRUE(premier.contains("lot"));
  EXPECT_EQ(premier["lot"].get<std::string>().size(), 64u);
  EXPECT_EQ(operations(premier), (std::vector<std::string>{"op-1", "op-2"}));
  // A change accepted meanwhile waits for the next batch; the same batch is handed again.
  ASSERT_EQ(serveur.post("/api/wifi/mutate", ecriture("op-3", "n3"), jeton).code, 200);
  const json encore = serveur.tirer_sans_confirmer();
  EXPECT_EQ(encore["lot"], premier["lot"]);
  EXPECT_EQ(encore["mutations"], premier["mutations"]);
  // Until confirmed, a push still shows guests the batch's changes.
  serveur.pousser(snapshot_essai());
  EXPECT_EQ(ids(serveur.get("/api/wifi/snapshot", jeton).corps_json()["tables"]["voeux_universites"]),
            (std::set<std::string>{"n1", "n3"}));

  const std::pair<std::string, bool> confirmations[] = {
      {"", false}, {"autre-lot", false}, {premier["lot"], true}, {premier["lot"], false}};
  for (const auto& [lot, attendu] : confirmations) EXPECT_EQ(serveur.confirmer(lot), attendu) << lot;

  const json suivant = serveur.tirer_sans_confirmer();
  EXPECT_NE(suivant["lot"], premier["lot"]);
  EXPECT_EQ(operations(suivant), (std::vector<std::string>{"op-3"}));
  EXPECT_TRUE(serveur.confirmer(suivant["lot"]));
  // Nothing left: no batch to confirm, and the pull reads as before.
  const json vide = serveur.tirer_sans_confirmer();
  EXPECT_FALSE(vide.contains("lot"));
  EXPECT_TRUE(vide["mutations"].empty());
}

TEST(FileDurable, ComptesEtInvitationsRemisAvecLeLot) {
  ServeurEssai serveur(snapshot_essai());
  ASSERT_EQ(serveur.post("/api/wifi/rejoindre", json{{"code", "INV-OK"}}).code, 200);
  const json tirage = serveur.tirer_sans_confirmer();
  ASSERT_TRUE(tirage["invitations_maj"].is_array());
  EXPECT_TRUE(tirage["mutations"].empty());
  // Not stored by the owner yet: handed again, though the change flag was cleared.
  EXPECT_EQ(serveur.tirer_sans_confirmer()["invitations_maj"], tirage["invitations_maj"]);
  EXPECT_TRUE(serveur.confirmer(tirage["lot"]));
  EXPECT_TRUE(serveur.tirer_sans_confirmer()["invitations_maj"].is_null());
}

TEST(FileDurable, LesChangementsNonStockesSurviventALaFinDuProcessus) {
  const auto horloge = std::make_shared<std::atomic<std::int64_t>>(instant_depart);
  std::string jeton;
  json lot_remis;
  {
    ServeurEssai serveur(snapshot_essai(), {}, horloge);
    jeton = connecter(serveur, "gerard");
    ASSERT_EQ(serveur.post("/api/wifi/mutate", ecriture("op-1", "n1"), jeton).code, 200);
    serveur.tirer();  // stored by the owner
    ASSERT_EQ(serveur.post("/api/wifi/mutate", ecriture("op-2", "n2"), jeton).code, 200);
    ASSERT_EQ(serveur.post("/api/wifi/mutate", suppression("op-3", "v1"), jeton).code, 200);
    lot_remis = serveur.tirer_sans_confirmer();  // handed out, the owner's window dies before storing it
    ASSERT_EQ(serveur.post("/api/wifi/mutate", ecriture("op-4", "n2", "Pau"), jeton).code, 200);
  }
  // A new process, the owner's first snapshot: what the owner had stored, without the rest.
  json snapshot = snapshot_essai();
  snapshot["tables"]["voeux_universites"].push_back(json{{"id", "n1"}, {"ville", "Nice"}});
  ServeurEssai relance(snapshot, {}, horloge);
  const json tables = relance.get("/api/wifi/snapshot", jeton).corps_json()["tables"];
  EXPECT_EQ(ids(tables["voeux_universites"]), (std::set<std::string>{"n1", "n2"}));
  EXPECT_EQ(tables["voeux_universites"][1]["ville"], "Pau");

  // The batch handed out before is handed again, by the same name; then the rest.
  const json tirage = relance.tirer_sans_confirmer();
  EXPECT_EQ(tirage["lot"], lot_remis["lot"]);
  EXPECT_EQ(tirage["mutations"], lot_remis["mutations"]);
  ASSERT_TRUE(relance.confirmer(tirage["lot"]));
  EXPECT_EQ(operations(relance.tirer()), (std::vector<std::string>{"op-4"}));
  for (const json& corps : {ecriture("op-1", "n1"), ecriture("op-2", "n2"), suppression("op-3", "v1"), ecriture("op-4", "n2")}) {
    EXPECT_EQ(relance.post("/api/wifi/mutate", corps, jeton).corps_json()["idempotent"], true) << corps;
  }
  EXPECT_TRUE(relance.tirer_sans_confirmer()["mutations"].empty());
}

TEST(FileDurable, JournalAbimeOuCompacte) {
  // A last line cut short by a crash, and lines that are not events: skipped.
  const std::string mutation = R"({"op_uuid":"op-a","type":"upsert","table":"voeux_universites","record":{"id":"a"},"utilisateur":"gerard"})";
  ecrire_fichier(journal(), std::string(R"({"op_uuid":"op-ancien"})") + "\n" + "pas du JSON\n[1,2]\n" +
                                R"({"mutation":)" + mutation + "}\n" + R"({"lot":"L1","nombre":7})" + "\n" +
                                R"({"mutation":{"op_uuid":"op-b","type":"upsert","tab)");
  {
    ServeurEssai serveur(snapshot_essai());
    const json tirage = serveur.tirer_sans_confirmer();
    EXPECT_EQ(tirage["lot"], "L1");  // its count cut to the mutations read before it
    EXPECT_EQ(operations(tirage), (std::vector<std::string>{"op-a"}));
    EXPECT_TRUE(serveur.runtime().etat.operations_appliquees.contient("op-ancien"));
    EXPECT_FALSE(serveur.runtime().etat.operations_appliquees.contient("op-b"));
    EXPECT_TRUE(serveur.confirmer("L1"));

    // Large changes, stored and confirmed: the file is rewritten small, and still remembers them.
    const std::string jeton = connecter(serveur, "gerard");
    for (int i = 0; i < 12; ++i) {
      ASSERT_EQ(serveur.post("/api/wifi/mutate", ecriture("gros-" + std::to_string(i), "g", std::string(100'000, 'x')), jeton).code, 200);
    }
    EXPECT_GT(std::filesystem::file_size(journal()), 1'200'000u);
    EXPECT_EQ(serveur.tirer()["mutations"].size(), 12u);
    EXPECT_LT(std::filesystem::file_size(journal()), 1'000u);
  }
  ServeurEssai relance(snapshot_essai());
  EXPECT_TRUE(relance.tirer_sans_confirmer()["mutations"].empty());
  const std::string jeton = connecter(relance, "gerard");
  for (const char* op : {"op-ancien", "op-a", "gros-0", "gros-11"}) {
    EXPECT_EQ(relance.post("/api/wifi/mutate", ecriture(op, "g"), jeton).corps_json()["idempotent"], true) << op;
  }
}
