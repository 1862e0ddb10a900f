// Guest changes: roles, checks, versions, repeated operations, deletion
// markers, the queue and its replay on the owner's pushes.
#include "donnees_essai.hpp"
#include "lan/fichier_etat.hpp"
#include "lan/routes_wifi.hpp"
#include "lan/sessions.hpp"
#include "lan/snapshot.hpp"

using namespace essai;

namespace {

// The fallback text keeps a reply without an "erreur" field from throwing; the comparison then
// fails with a readable value.
std::string erreur(const ReponseLue& reponse) { return reponse.corps_json().value("erreur", "(pas d'erreur)"); }

// en_plus is merged at the top level and wins over the defaults, so it can add base_version or
// force, or replace the table. It does not reach inside the record.
json ecriture(const std::string& op, const json& record, const json& en_plus = json::object()) {
  json corps{{"type", "upsert"}, {"table", "voeux_universites"}, {"op_uuid", op}, {"record", record}};
  corps.update(en_plus);
  return corps;
}

// A deletion names its target by an "id" at the top level, whereas a write carries it inside the
// record.
json suppression(const std::string& op, const std::string& id, const std::string& table = "voeux_universites") {
  return json{{"type", "delete"}, {"table", table}, {"op_uuid", op}, {"id", id}};
}

// Reads through the snapshot route with a guest's token, so the tests check what a guest would
// receive and not the server's internal state.
json table_vue(ServeurEssai& serveur, const std::string& jeton, const std::string& table) {
  return serveur.get("/api/wifi/snapshot", jeton).corps_json()["tables"][table];
}

// The server's clock stands still at this time during the tests, which is why cree_le, modifie_le
// and deleted_at can be compared exactly.
const std::string maintenant_iso = "2026-03-01T08:05:09.042Z";

}  // namespace

// All cases share one server, and each logs in afresh under its own name. Readers may change
// nothing, operators may write but not delete, and managers and the owner may do both.
TEST(Mutations, DroitsSelonLeRole) {
  ServeurEssai serveur(snapshot_essai());
  struct Cas {
    std::string identifiant;
    bool suppression;
    int code;
    std::string erreur;
  };
  const std::string lecteur = "Rôle Lecteur : accès strictement en lecture seule.";
  const std::string operateur = "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.";
  const Cas cas[] = {
      {"lea", false, 403, lecteur},   {"lea", true, 403, lecteur},   {"olga", false, 200, ""},
      {"olga", true, 403, operateur}, {"sam", true, 403, operateur}, {"gerard", true, 200, ""},
      {"Patron", true, 200, ""},      {"gerard", false, 200, ""},
  };
  int numero = 0;
  for (const Cas& c : cas) {
    // Each case needs its own operation name; a reused one would be answered as already applied
    // and the case would prove nothing about roles.
    const std::string op = "op-role-" + std::to_string(++numero);
    const json corps = c.suppression ? suppression(op, "v1") : ecriture(op, json{{"id", "r" + op}});
    const auto reponse = serveur.post("/api/wifi/mutate", corps, connecter(serveur, c.identifiant));
    EXPECT_EQ(reponse.code, c.code) << c.identifiant << " " << c.suppression;
    if (c.code != 200) {
      EXPECT_EQ(erreur(reponse), c.erreur) << c.identifiant;
    }
  }
  // Four cases return 200: one write by olga, one deletion and one write by gerard, and one
  // deletion by Patron. Patron deletes v1 after gerard has already removed it, and that still
  // counts as an accepted change. Refused requests add nothing to the queue.
  EXPECT_EQ(serveur.tirer()["mutations"].size(), 4u);
}

// gerard may both write and delete, so these refusals come from the content of the request and not
// from his role. An id must be non-empty text (the number 12 is refused), a record must be an
// object, and tables outside the modules are closed to writes and deletions alike.
TEST(Mutations, DemandesIncompletesOuHorsDesTablesDuModule) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  json sans_table = ecriture("op-a", json{{"id", "x"}});
  sans_table.erase("table");
  json table_texte = ecriture("op-b", json{{"id", "x"}});
  table_texte["table"] = 7;
  const std::pair<json, std::string> cas[] = {
      {sans_table, "Paramètres de mutation incomplets (table/op_uuid)."},
      {table_texte, "Paramètres de mutation incomplets (table/op_uuid)."},
      {ecriture("", json{{"id", "x"}}), "Paramètres de mutation incomplets (table/op_uuid)."},
      {json{{"type", "patch"}, {"table", "visas"}, {"op_uuid", "op-c"}}, "Type de mutation inconnu."},
      {json{{"table", "visas"}, {"op_uuid", "op-d"}}, "Type de mutation inconnu."},
      {ecriture("op-e", nullptr), "Enregistrement manquant."},
      {ecriture("op-f", json::array({1})), "Enregistrement manquant."},
      {ecriture("op-g", json{{"ville", "Nice"}}), "Identifiant d'enregistrement manquant."},
      {ecriture("op-h", json{{"id", 12}}), "Identifiant d'enregistrement manquant."},
      {suppression("op-i", ""), "Identifiant à supprimer manquant."},
      {ecriture("op-j", json{{"id", "compte-pirate"}, {"role", "proprietaire"}}, json{{"table", "comptes"}}),
       "Table « comptes » non partagée : seules les fiches des modules peuvent être modifiées."},
      {suppression("op-k", "c-gerard", "comptes"),
       "Table « comptes » non partagée : seules les fiches des modules peuvent être modifiées."},
      {ecriture("op-l", json{{"id", "structure"}}, json{{"table", "parametres"}}),
       "Table « parametres » non partagée : seules les fiches des modules peuvent être modifiées."},
  };
  for (const auto& [corps, message] : cas) {
    const auto reponse = serveur.post("/api/wifi/mutate", corps, jeton);
    EXPECT_EQ(reponse.code, 400) << corps.dump();
    EXPECT_EQ(erreur(reponse), message) << corps.dump();
  }
  // Refusals leave no trace: the queue is empty and the revision is still the 2 of a fresh server.
  // The attempted write to "comptes" has not made that table appear in the guest's snapshot
  // either.
  const json tirage = serveur.tirer();
  EXPECT_TRUE(tirage["mutations"].empty());
  EXPECT_EQ(tirage["revision"], 2);
  EXPECT_FALSE(serveur.get("/api/wifi/snapshot", jeton).corps_json()["tables"].contains("comptes"));
}

// The stored v1 is at version 5. A base of 3 is older and gives a conflict, unless force is the
// boolean true, in which case the result is 5 + 1 = 6. A missing, textual or negative base skips
// the check and also gives 6. A new record starts at 1 whatever base it announces.
TEST(Mutations, VersionsEtConflits) {
  struct Cas {
    std::string nom;
    json en_plus;
    std::string id;
    int code;
    int version;
  };
  const Cas cas[] = {
      {"base plus ancienne", {{"base_version", 3}}, "v1", 409, 5},
      {"base plus ancienne forcée", {{"base_version", 3}, {"force", true}}, "v1", 200, 6},
      {"force non booléen", {{"base_version", 3}, {"force", "true"}}, "v1", 409, 5},
      {"base égale", {{"base_version", 5}}, "v1", 200, 6},
      // A base above the stored version counts as the stored version.
      {"base plus récente", {{"base_version", 7}}, "v1", 200, 6},
      {"sans base", json::object(), "v1", 200, 6},
      {"base en texte ignorée", {{"base_version", "3"}}, "v1", 200, 6},
      {"base négative ignorée", {{"base_version", -1}}, "v1", 200, 6},
      {"nouvelle fiche", {{"base_version", 42}}, "v-neuve", 200, 1},
  };
  for (const Cas& c : cas) {
    // Each case on a fresh server; operations are named apart because the
    // host's files keep the applied ones across servers.
    ServeurEssai serveur(snapshot_essai());
    const std::string jeton = connecter(serveur, "olga");
    // The guest sends a version of 99 and est_formation set to true on purpose; the stored record
    // must show the server's own values for both.
    const json record{{"id", c.id}, {"ville", "Nice"}, {"version_enregistrement", 99}, {"est_formation", true}};
    const std::string op = "op-" + c.nom;
    // Read before the change, so that a success can be checked as exactly one more and a conflict
    // as no change.
    const json revision = serveur.get("/api/wifi/info").corps_json()["revision"];
    const auto reponse = serveur.post("/api/wifi/mutate", ecriture(op, record, c.en_plus), jeton);
    ASSERT_EQ(reponse.code, c.code) << c.nom << " " << reponse.corps;
    // The snapshot holds v1 alone in this table, so an updated v1 stays at index 0 and a new
    // record is appended at index 1.
    const json stockee = table_vue(serveur, jeton, "voeux_universites")[c.id == "v1" ? 0 : 1];
    EXPECT_EQ(stockee["version_enregistrement"], c.version) << c.nom;
    // A conflict returns the untouched stored record in "current", which gives the guest something
    // to compare with its own version. Neither the revision nor the queue moves.
    if (c.code == 409) {
      EXPECT_EQ(reponse.corps_json(), (json{{"ok", false},
                                            {"conflit", true},
                                            {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
                                            {"current", snapshot_essai()["tables"]["voeux_universites"][0]},
                                            {"revision", revision}}))
          << c.nom;
      EXPECT_TRUE(serveur.tirer()["mutations"].empty()) << c.nom;
      continue;
    }
    // An existing record keeps its creation date and only modifie_le changes, while a new one gets
    // the same time in both fields. The op_uuid of the last change is stored in the record.
    const json attendue{{"id", c.id},
                        {"ville", "Nice"},
                        {"version_enregistrement", c.version},
                        {"op_uuid", op},
                        {"cree_le", c.id == "v1" ? "2026-01-01T00:00:00.000Z" : maintenant_iso},
                        {"modifie_le", maintenant_iso},
                        {"est_formation", false},
                        {"est_exemple", false}};
    EXPECT_EQ(stockee, attendue) << c.nom;
    EXPECT_EQ(reponse.corps_json(), (json{{"ok", true}, {"record", attendue}, {"revision", revision.get<int>() + 1}}))
        << c.nom;
    EXPECT_EQ(serveur.tirer()["mutations"].size(), 1u) << c.nom;  // else the next server would take it back
  }
}

// The revision goes from 2 to 3 with the write and to 4 with the owner's push; the repeat leaves
// it at 4. The push in between shows that replacing the snapshot does not make the server forget
// which operations it has applied.
TEST(Mutations, OperationRejoueeAppliqueeUneFois) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  const json corps = ecriture("op-unique", json{{"id", "v-neuve"}});
  EXPECT_EQ(serveur.post("/api/wifi/mutate", corps, jeton).code, 200);
  serveur.pousser(snapshot_essai());
  const auto rejouee = serveur.post("/api/wifi/mutate", corps, jeton);
  EXPECT_EQ(rejouee.corps, R"({"idempotent":true,"ok":true,"revision":4})");
  // Whatever the type of the repeated operation.
  EXPECT_EQ(serveur.post("/api/wifi/mutate", suppression("op-unique", "v1"), jeton).corps_json()["idempotent"], true);
  const json tirage = serveur.tirer();
  ASSERT_EQ(tirage["mutations"].size(), 1u);
  EXPECT_EQ(tirage["mutations"][0]["op_uuid"], "op-unique");
  // The two records are v1 from the pushed snapshot and v-neuve, put back by the replay of the
  // queue.
  EXPECT_EQ(table_vue(serveur, jeton, "voeux_universites").size(), 2u);
}

TEST(Mutations, SuppressionEtMarqueurs) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  ASSERT_EQ(serveur.post("/api/wifi/mutate", suppression("op-sup", "v1"), jeton).corps, R"({"ok":true,"revision":3})");
  ASSERT_EQ(
      serveur.post("/api/wifi/mutate", ecriture("op-vis", json{{"id", "vis-9"}}, json{{"table", "visas"}}), jeton).code,
      200);
  // v1 is already gone, but the operation is new, so it is accepted and queued. The marker is not
  // duplicated: three queued changes, one marker.
  ASSERT_EQ(serveur.post("/api/wifi/mutate", suppression("op-sup-2", "v1"), jeton).code, 200);

  const json vue = serveur.get("/api/wifi/snapshot", jeton).corps_json();
  EXPECT_TRUE(vue["tables"]["voeux_universites"].empty());
  EXPECT_EQ(vue["tables"]["visas"][0]["id"], "vis-9");
  EXPECT_EQ(
      vue["tombstones"],
      json::array({json{
          {"table", "voeux_universites"}, {"id", "v1"}, {"deleted_at", maintenant_iso}, {"deleted_by", "gerard"}}}));
  // The owner pulls operations in the order they were accepted, each with the name of the guest
  // who made it. For a write, the queued record is the completed one, including the version set by
  // the server, not the record as the guest sent it.
  const json mutations = serveur.tirer()["mutations"];
  ASSERT_EQ(mutations.size(), 3u);
  EXPECT_EQ(mutations[0], (json{{"op_uuid", "op-sup"},
                                {"type", "delete"},
                                {"table", "voeux_universites"},
                                {"id", "v1"},
                                {"utilisateur", "gerard"}}));
  EXPECT_EQ(mutations[1]["type"], "upsert");
  EXPECT_EQ(mutations[1]["record"]["version_enregistrement"], 1);
  EXPECT_EQ(mutations[1]["utilisateur"], "gerard");
}

// Changes not yet pulled are applied again on top of each snapshot the owner pushes, since that
// snapshot may have been taken before the owner knew of them. Pulling empties the queue, and from
// then on the owner's snapshot stands as sent.
TEST(Mutations, LaFileRejoueeSurChaquePousseeJusquAuTirage) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  serveur.post("/api/wifi/mutate", ecriture("op-1", json{{"id", "v1"}, {"ville", "Nice"}}), jeton);
  serveur.post("/api/wifi/mutate", ecriture("op-2", json{{"id", "v2"}, {"ville", "Pau"}}), jeton);
  serveur.post("/api/wifi/mutate", suppression("op-3", "vis-1", "visas"), jeton);

  json snapshot = snapshot_essai();
  snapshot["tables"]["visas"] = json::array({json{{"id", "vis-1"}}, json{{"id", "vis-2"}}});
  snapshot["tables"].erase("voeux_universites");
  snapshot["tables"]["logements"] = json::array();
  // The three changes take the revision from 2 to 5 and the push makes it 6; replaying the queue
  // does not add to it.
  EXPECT_EQ(serveur.pousser(snapshot), (json{{"ok", true}, {"revision", 6}}));
  json tables = serveur.get("/api/wifi/snapshot", jeton).corps_json()["tables"];
  ASSERT_EQ(tables["voeux_universites"].size(), 2u);  // brought back by the queue
  EXPECT_EQ(tables["voeux_universites"][0]["ville"], "Nice");
  EXPECT_EQ(tables["voeux_universites"][1]["ville"], "Pau");
  // The pushed snapshot contained vis-1 again and the queued deletion removed it once more. The
  // empty "logements" table stays present and empty.
  EXPECT_EQ(tables["visas"], json::array({json{{"id", "vis-2"}}}));
  EXPECT_EQ(tables["logements"], json::array());

  // This pull hands over the three changes and empties the queue, so the same snapshot pushed next
  // keeps vis-1 and leaves voeux_universites out.
  EXPECT_EQ(serveur.tirer()["mutations"].size(), 3u);
  serveur.pousser(snapshot);
  tables = serveur.get("/api/wifi/snapshot", jeton).corps_json()["tables"];
  EXPECT_FALSE(tables.contains("voeux_universites"));
  EXPECT_EQ(tables["visas"].size(), 2u);
  // A table dropped by the owner is no longer writable.
  EXPECT_EQ(serveur.post("/api/wifi/mutate", ecriture("op-4", json{{"id", "v3"}}), jeton).code, 400);
}

// Works on the state directly, without sockets, through the function that handles mutations. The
// session is added by hand because the route needs a valid token.
TEST(Mutations, OperationRejoueeApresMilleAutresToujoursReconnue) {
  lan::WifiState etat;
  lan::appliquer_snapshot(etat, snapshot_essai());
  etat.sessions.push_back(lan::nouvelle_session(compte("c-gerard", "gerard", "gestionnaire"), "essai", instant_depart));
  const std::string jeton = etat.sessions.back()["token"];
  const auto muter = [&](const json& corps) {
    return lan::route_mutation(etat, lan::DemandeApi{{}, jeton, corps}, instant_depart);
  };
  ASSERT_EQ(muter(suppression("op-sup", "v-vieille")).code, 200);
  for (int i = 0; i < 1001; ++i) {
    ASSERT_EQ(muter(ecriture("op-" + std::to_string(i), json{{"id", "v1"}})).code, 200) << i;
  }
  const json version = etat.tables["voeux_universites"][0]["version_enregistrement"];
  // The writes give no base version, so none conflicts and each adds one: 5 + 1001 = 1006. The
  // deletion targets another id and has no part in this count.
  EXPECT_EQ(version, 5 + 1001);
  // An offline guest's queue sent again after a thousand newer changes: both
  // are answered as already applied, and nothing moves.
  for (const json& corps : {ecriture("op-0", json{{"id", "v1"}}), suppression("op-sup", "v-vieille")}) {
    EXPECT_EQ(json::parse(muter(corps).corps)["idempotent"], true) << corps;
  }
  EXPECT_EQ(etat.tables["voeux_universites"][0]["version_enregistrement"], version);
  // One deletion and 1001 writes make 1002 entries; the two repeats added none.
  EXPECT_EQ(etat.file_mutations.size(), 1002u);
  // The state file keeps the newest thousand; the restarted host still knows the oldest.
  EXPECT_EQ(json::parse(lire_fichier(fichier_etat("com.veldor.orvanel")))["applied_op_uuids"].size(), 1000u);
  // Stands for the host after a restart: a new state that takes the owner's snapshot and then
  // loads what the first state wrote to disk. The list in the state file is shorter than what is
  // recovered here, so that file alone does not account for the 1002 names.
  lan::WifiState relance;
  lan::appliquer_snapshot(relance, snapshot_essai());
  lan::charger_etat_wifi(relance, instant_depart);
  EXPECT_TRUE(relance.operations_appliquees.contient("op-0"));
  EXPECT_TRUE(relance.operations_appliquees.contient("op-sup"));
  EXPECT_EQ(relance.operations_appliquees.size(), 1002u);
  // The memory is bounded all the same: beyond its limit the oldest go first.
  relance.operations_appliquees.fixer_limite(1000);
  // Going from 1002 names to 1000 drops the two oldest, op-sup and then op-0, which leaves op-1 at
  // the front.
  EXPECT_EQ(relance.operations_appliquees.front(), "op-1");
  EXPECT_FALSE(relance.operations_appliquees.contient("op-0"));
  EXPECT_EQ(relance.operations_appliquees.size(), 1000u);
}

// The body is a little over 1,000,000 bytes, well below the 4 MiB cap, so the refusal comes from
// its depth and not from its size.
TEST(Mutations, ImbricationDemesureeRefuseeSansArretDuServeur) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  // Half a million nested arrays: copying or writing such a record would
  // exhaust the connection thread's stack.
  const std::string profond = std::string(500000, '[') + std::string(500000, ']');
  // The body is assembled as text, because building the nested value as a json object in the test
  // would run into the same depth problem.
  const std::string corps = R"({"type":"upsert","table":"voeux_universites","op_uuid":"op-profond","record":{"id":"p","x":)" +
                            profond + "}}";
  const auto reponse = requete(serveur.port(), "POST", "/api/wifi/mutate", corps, jeton);
  EXPECT_EQ(reponse.code, 400);
  // The text does contain a table and an op_uuid, yet the reply reports them missing: the body as
  // a whole is set aside, not just the record that is too deep.
  EXPECT_EQ(erreur(reponse), "Paramètres de mutation incomplets (table/op_uuid).");
  // The server still answers and nothing was queued.
  EXPECT_EQ(serveur.get("/api/wifi/info").code, 200);
  EXPECT_TRUE(serveur.tirer()["mutations"].empty());
}
