// The server facing clients that try to exhaust it: many slow connections,
// bodies held open, floods of large sign-ins, numbers past what versions can
// hold, and state that must not grow without end. Counts and loops are
// bounded; waits are generous and only ask that answers come.
#include "donnees_essai.hpp"
#include "lan/routes_wifi.hpp"
#include "lan/sessions.hpp"
#include "lan/snapshot.hpp"
#include "lan/socket.hpp"
#include "../commun/environnement_essai.hpp"
#include "../commun/processus_essai.hpp"

#include <thread>

using namespace essai;

namespace {

using Connexions = std::vector<ClientTcp>;

}  // namespace

TEST(Abus, MilleCentClientsLentsNEmpechentPasLesAutresReponses) {
  ServeurEssai serveur(snapshot_essai());
  // The server raised the file limit when it started; the test's own
  // clients count against the same limit.
  const std::size_t limite = lan::limite_fichiers_ouverts(8192);
  const std::size_t lents = std::min<std::size_t>(1100, (limite - 200) / 2);
  Connexions connexions;
  for (std::size_t i = 0; i < lents; ++i) {
    ClientTcp& client = connexions.emplace_back(serveur.port());
    ASSERT_TRUE(client.valide()) << i;
    client.envoyer("G");
  }
  // Three rounds of one more byte each (one per second) from every slow
  // client; an ordinary request is answered in each round.
  const std::string debut = "ET /api/wifi/info HTTP/1.1\r\n";
  for (std::size_t octet = 0; octet < 3; ++octet) {
    for (ClientTcp& client : connexions) client.envoyer(debut.substr(octet, 1));
    const auto reponse = serveur.get("/api/wifi/info");
    EXPECT_EQ(reponse.code, 200) << "tour " << octet;
    EXPECT_EQ(reponse.corps_json()["mode_principal"], true);
    // A fixed pool, not a thread per connection.
    EXPECT_LT(fils_du_processus(), 64u);
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
}

TEST(Abus, RequeteTropLenteFermeeSansReponseApresLeDelaiTotal) {
  lan::LimitesServeur limites;
  limites.delais.requete = std::chrono::seconds(2);
  ServeurEssai serveur(snapshot_essai(), {}, nullptr, limites);
  ClientTcp client(serveur.port());
  ASSERT_TRUE(client.valide());
  // One byte every 200 ms: never 5 s without a byte, but the header block
  // never ends. Up to 30 s of trickling, far past the 2-second deadline.
  bool fermee = false;
  std::string recu;
  client.envoyer("GET / HTTP/1.1\r\nX-Lent: ");
  for (int i = 0; i < 150 && !fermee; ++i) {
    if (!client.envoyer("a") || client.lisible_avant(std::chrono::milliseconds(200))) fermee = true;
  }
  recu = client.recevoir_arrive();
  EXPECT_TRUE(fermee);
  EXPECT_EQ(recu, "");
  EXPECT_EQ(serveur.get("/api/wifi/info").code, 200);
}

TEST(Abus, CorpsRetenusBornesParLeBudgetEtRendusALaFermeture) {
  lan::LimitesServeur limites;
  limites.budget_corps = 8 * 1024 * 1024;
  ServeurEssai serveur(snapshot_essai(), {}, nullptr, limites);
  const std::size_t avant = memoire_residente_kio();
  ASSERT_GT(avant, 0u);
  // Twelve bodies of 4 MiB less 1000 bytes, each then held back: about
  // 48 MiB if the server kept them all.
  const std::string corps(4'194'304 - 1000, 'x');
  Connexions attaquants;
  for (int i = 0; i < 12; ++i) {
    ClientTcp& attaquant = attaquants.emplace_back(serveur.port());
    ASSERT_TRUE(attaquant.valide());
    attaquant.envoyer("POST /api/wifi/login HTTP/1.1\r\nContent-Length: 4194304\r\n\r\n");
    attaquant.envoyer(corps);
  }
  std::size_t refuses = 0;
  for (ClientTcp& attaquant : attaquants) refuses += attaquant.lisible_avant(std::chrono::milliseconds(2000));
  EXPECT_GE(refuses, 9u) << "an 8 MiB budget holds two such bodies";
  EXPECT_LT(memoire_residente_kio() - std::min(avant, memoire_residente_kio()), 40u * 1024);
  // Small bodies do not draw from the budget: a sign-in is answered meanwhile.
  EXPECT_EQ(serveur.post("/api/wifi/login", json{{"identifiant", "personne"}}).code, 401);

  attaquants.clear();
  // Once they are gone the whole budget is free again: a body larger than
  // what was left is read and answered.
  const std::string grand = json{{"identifiant", "personne"}, {"bourrage", std::string(6'000'000, 'y')}}.dump();
  ReponseLue reponse;
  for (int essai = 0; essai < 50 && reponse.code != 401; ++essai) {
    reponse = requete(serveur.port(), "POST", "/api/wifi/login", grand);
    if (reponse.code != 401) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(reponse.code, 401);
}

TEST(Abus, AfflueDeConnexionsVolumineusesSansBloquerLInformation) {
  // Forty 4 MB bodies read 4 KiB at a time on a busy machine (or under
  // Wine, where each socket call costs more) can take longer than the
  // whole-request deadline; that deadline is not what is looked at here.
  lan::LimitesServeur limites;
  limites.delais.requete = std::chrono::minutes(2);
  ServeurEssai serveur(snapshot_essai(), {}, nullptr, limites);
  // Forty sign-ins of 4 MB of JSON each, sent at once, none with an account.
  std::string corps = R"({"identifiant":"personne","pin_hash_hex":"0","bourrage":[)";
  while (corps.size() < 4'000'000) corps += R"({"a":[1,2,3],"b":"texte"},)";
  corps += "0]}";
  // Each is refused for its unknown account (401, then 429 once the address
  // has failed too often) or, past the body budget, as too large for now
  // (503, or closed while it is still being sent).
  std::atomic<int> refusees{0};
  std::atomic<int> autres{0};
  std::vector<std::thread> afflux;
  for (int i = 0; i < 40; ++i) {
    afflux.emplace_back([&] {
      const int code = requete(serveur.port(), "POST", "/api/wifi/login", corps).code;
      if (code == 401 || code == 429) ++refusees;
      if (code != 401 && code != 429 && code != 503 && code != 0) ++autres;
    });
  }
  for (int i = 0; i < 5; ++i) {
    const auto info = serveur.get("/api/wifi/info");
    EXPECT_EQ(info.code, 200) << i;
    EXPECT_EQ(info.corps_json()["app_nom"], "VELDOR Orvanel Pro");
  }
  for (auto& fil : afflux) fil.join();
  EXPECT_GE(refusees.load(), 1);
  EXPECT_EQ(autres.load(), 0);
}

TEST(Abus, VersionsHorsDesEntiersExactsRefusees) {
  constexpr std::int64_t max = 9'007'199'254'740'991;  // 2^53 - 1
  struct Cas {
    std::string nom;
    json base_version;
    std::string id;
    json version_stockee;  // of v1 in the owner's snapshot
    int code;
    json version;  // stored afterwards
  };
  const Cas cas[] = {
      {"plus grand entier signé", 9223372036854775807LL, "v1", 5, 400, 5},
      {"plus grand entier non signé", 18446744073709551615ULL, "v1", 5, 400, 5},
      {"2^53", max + 1, "v1", 5, 400, 5},
      // Bases within range but above the stored version count as the stored version.
      {"2^53 - 1 sur une fiche existante", max, "v1", 5, 200, 6},
      {"2^53 - 2", max - 1, "v1", 5, 200, 6},
      {"2^53 - 1 sur une fiche nouvelle", max, "v-neuve", 5, 200, 1},
      {"2^53 sur une fiche nouvelle", max + 1, "v-neuve", 5, 400, nullptr},
      {"version stockée au plafond", nullptr, "v1", max, 400, max},
      {"version stockée au-delà", nullptr, "v1", 9223372036854775807LL, 400, 9223372036854775807LL},
  };
  for (const Cas& c : cas) {
    json snapshot = snapshot_essai();
    snapshot["tables"]["voeux_universites"][0]["version_enregistrement"] = c.version_stockee;
    ServeurEssai serveur(snapshot);
    const std::string jeton = connecter(serveur, "olga");
    json corps{{"type", "upsert"},
               {"table", "voeux_universites"},
               {"op_uuid", "op-" + c.nom},
               {"record", {{"id", c.id}}}};
    if (!c.base_version.is_null()) corps["base_version"] = c.base_version;
    const auto revision = serveur.get("/api/wifi/info").corps_json()["revision"];
    const auto reponse = serveur.post("/api/wifi/mutate", corps, jeton);
    EXPECT_EQ(reponse.code, c.code) << c.nom << " " << reponse.corps;
    const json table = serveur.get("/api/wifi/snapshot", jeton).corps_json()["tables"]["voeux_universites"];
    const json* stockee = nullptr;
    for (const json& fiche : table) {
      if (fiche["id"] == c.id) stockee = &fiche;
    }
    if (c.version.is_null()) {
      EXPECT_EQ(stockee, nullptr) << c.nom;
    } else {
      ASSERT_NE(stockee, nullptr) << c.nom;
      EXPECT_EQ((*stockee)["version_enregistrement"], c.version) << c.nom;
    }
    if (c.code == 400) {
      EXPECT_EQ(reponse.corps_json(), (json{{"ok", false}, {"erreur", "Version invalide."}})) << c.nom;
      EXPECT_TRUE(serveur.tirer()["mutations"].empty()) << c.nom;
      EXPECT_EQ(serveur.get("/api/wifi/info").corps_json()["revision"], revision) << c.nom;
    } else {
      serveur.tirer();  // stored by the owner; else the next case's server would take it back
    }
  }
  // The next stale write still gets its conflict.
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "olga");
  serveur.post("/api/wifi/mutate",
               json{{"type", "upsert"},
                    {"table", "voeux_universites"},
                    {"op_uuid", "op-max"},
                    {"base_version", 9223372036854775807LL},
                    {"record", {{"id", "v1"}}}},
               jeton);
  EXPECT_EQ(serveur
                .post("/api/wifi/mutate",
                      json{{"type", "upsert"},
                           {"table", "voeux_universites"},
                           {"op_uuid", "op-ancienne"},
                           {"base_version", 4},
                           {"record", {{"id", "v1"}}}},
                      jeton)
                .code,
            409);
}

namespace {

// A state with the test snapshot and a signed-in manager, driven through
// the routes themselves.
struct EtatDirect {
  Environnement env;
  lan::WifiState etat;
  std::string jeton;
  EtatDirect() {
    // The bounds alone: no local data folder, so thousands of changes do not
    // each wait for the disk.
    for (const char* variable : {"LOCALAPPDATA", "XDG_DATA_HOME", "HOME"}) env.definir(variable, std::nullopt);
    lan::appliquer_snapshot(etat, snapshot_essai());
    etat.sessions.push_back(lan::nouvelle_session(compte("c-gerard", "gerard", "gestionnaire"), "essai", instant_depart));
    jeton = etat.sessions.back()["token"];
  }
  lan::ReponseHttp muter(const json& corps) {
    return lan::route_mutation(etat, lan::DemandeApi{{}, jeton, corps}, instant_depart);
  }
  lan::ReponseHttp se_connecter(const std::string& identifiant, std::int64_t maintenant) {
    const json corps{{"identifiant", identifiant},
                     {"pin_hash_hex", "pin-" + identifiant},
                     {"mot_de_passe_hash_hex", "mdp-" + identifiant}};
    return lan::route_connexion(etat, lan::DemandeApi{{}, {}, corps}, maintenant);
  }
};

}  // namespace

TEST(EtatBorne, MarqueursDeSuppressionAuPlusDeuxMille) {
  EtatDirect direct;
  for (int i = 0; i < 2001; ++i) {
    ASSERT_EQ(direct.muter(json{{"type", "delete"},
                                {"table", "visas"},
                                {"op_uuid", "sup-" + std::to_string(i)},
                                {"id", "vis-" + std::to_string(i)}})
                  .code,
              200);
  }
  ASSERT_EQ(direct.etat.tombstones.size(), 2000u);
  EXPECT_EQ(direct.etat.tombstones.front()["id"], "vis-1");  // the snapshot's marker and the first went first
  EXPECT_EQ(direct.etat.tombstones.back()["id"], "vis-2000");
  // Every operation is remembered, deletions as much as writes.
  EXPECT_EQ(direct.etat.operations_appliquees.size(), 2001u);
  EXPECT_EQ(direct.etat.operations_appliquees.back(), "sup-2000");
}

TEST(EtatBorne, FileDesModificationsNonTireesBornee) {
  EtatDirect direct;
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(direct.muter(json{{"type", "upsert"},
                                {"table", "visas"},
                                {"op_uuid", "op-" + std::to_string(i)},
                                {"record", {{"id", "vis-" + std::to_string(i)}}}})
                  .code,
              200)
        << i;
  }
  const auto pleine = direct.muter(
      json{{"type", "upsert"}, {"table", "visas"}, {"op_uuid", "op-trop"}, {"record", {{"id", "vis-trop"}}}});
  EXPECT_EQ(pleine.code, 503);
  EXPECT_EQ(json::parse(pleine.corps)["erreur"],
            "Trop de modifications en attente sur l'appareil maître : réessayez dans un instant.");
  EXPECT_EQ(direct.etat.file_mutations.size(), 5000u);
  // The owner's pull, once confirmed, empties it, and guests write again.
  const json tirage = lan::tirer_mutations(direct.etat, instant_depart);
  EXPECT_EQ(tirage["mutations"].size(), 5000u);
  EXPECT_EQ(direct.muter(json{{"type", "upsert"}, {"table", "visas"}, {"op_uuid", "op-trop"}, {"record", {{"id", "x"}}}})
                .code,
            503);
  EXPECT_TRUE(lan::confirmer_lot(direct.etat, tirage["lot"].get<std::string>()));
  EXPECT_EQ(direct.muter(json{{"type", "upsert"}, {"table", "visas"}, {"op_uuid", "op-trop"}, {"record", {{"id", "x"}}}})
                .code,
            200);
}

TEST(EtatBorne, SessionsPurgeesEtBorneesParCompte) {
  EtatDirect direct;
  auto& sessions = direct.etat.sessions;
  // Eleven sign-ins of one account: the first of them ends, the others live.
  for (int i = 0; i < 11; ++i) ASSERT_EQ(direct.se_connecter("olga", instant_depart + i).code, 200);
  const auto vivantes_d_olga = [&](std::int64_t maintenant) {
    int n = 0;
    for (const json& s : lan::sessions_actives(direct.etat, maintenant)) n += s["compte_id"] == "c-olga";
    return n;
  };
  EXPECT_EQ(vivantes_d_olga(instant_depart + 11), 10);
  EXPECT_EQ(sessions[1]["revoquee"], true);  // [0] is Gérard's
  EXPECT_EQ(sessions[2]["revoquee"], false);
  // Five hundred sign-ins, each left idle: the ended ones are kept up to 200.
  std::int64_t maintenant = instant_depart;
  for (int i = 0; i < 500; ++i) {
    maintenant += lan::inactivite_max_ms + 1;
    ASSERT_EQ(direct.se_connecter("lea", maintenant).code, 200);
  }
  EXPECT_LE(sessions.size(), 200u + 1u);
  EXPECT_EQ(sessions.back()["revoquee"], false);
  // A day later, a sign-in purges every session past its 24 hours.
  maintenant += lan::duree_max_session_ms + 1;
  ASSERT_EQ(direct.se_connecter("gerard", maintenant).code, 200);
  EXPECT_EQ(sessions.size(), 1u);
}
