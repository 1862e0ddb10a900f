// The LAN server as an attacker on the same Wi-Fi sees it: guessing secrets,
// DNS rebinding, rights kept past their change, torn journal lines, state
// files open to other users.
#include "../commun/client_tcp.hpp"
#include "../commun/environnement_essai.hpp"
#include "donnees_essai.hpp"
#include "lan/commandes_wifi.hpp"
#include "lan/champs_json.hpp"
#include "lan/horloge.hpp"
#include "lan/tentatives.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace essai;

namespace {

// In milliseconds, like the test clock: 900'000, added to the time of the tenth failure to get the
// end of a block.
constexpr std::int64_t quinze_minutes = 15 * 60'000;

// An answer without "erreur" gives the placeholder, so a comparison with an expected message fails
// with readable text instead of an exception.
std::string erreur(const ReponseLue& reponse) { return reponse.corps_json().value("erreur", "(pas d'erreur)"); }

json connexion(const std::string& identifiant, const std::string& pin, const std::string& mdp) {
  return json{{"identifiant", identifiant}, {"pin_hash_hex", pin}, {"mot_de_passe_hash_hex", mdp}};
}

// The test accounts' secrets follow from the identifier as it is typed: "gerard" gives
// "pin-gerard" and "mdp-gerard", and "Patron" keeps its capital.
json bonne_connexion(const std::string& identifiant) {
  return connexion(identifiant, "pin-" + identifiant, "mdp-" + identifiant);
}

// "Réessayez après HH:MM." in UTC (the tests set TZ so), the minute after `fin`.
std::string message_blocage(std::int64_t fin) {
  // Rounds up to a whole minute: an end at 60'001 ms gives 120'000, while one at exactly 120'000
  // stays there. Characters 11 to 15 of the ISO text are HH:MM.
  const std::string iso = lan::horodatage_iso((fin + 59'999) / 60'000 * 60'000);
  return "Trop de tentatives. Réessayez après " + iso.substr(11, 5) + ".";
}

// What a burst of attempts met. A 429 is counted apart because the route did not judge the
// attempt; `fin_blocage` stays 0 when the tenth refusal is not reached.
struct Rafale {
  int refusees = 0;      // answered by the route's own refusal
  int limitees = 0;      // answered 429
  std::int64_t fin_blocage = 0;
  std::vector<std::string> messages;  // of the refusals, in order
};

// `essais` attempts; each 429 moves the clock one second on, so that the
// doubling waits run out and the tenth failure is reached.
template <typename Essai>
Rafale rafale(ServeurEssai& serveur, int essais, int code_refus, Essai essai) {
  Rafale resultat;
  // `essais` counts the 429 answers too. With waits of 1, 2, 4, 8 and 16 s, the tenth refusal
  // takes 5 + 31 + 5 = 41 attempts, so a burst must be longer than that to meet the block.
  for (int i = 0; i < essais; ++i) {
    const ReponseLue reponse = essai(i);
    if (reponse.code == 429) {
      ++resultat.limitees;
      serveur.avancer(1000);
      continue;
    }
    EXPECT_EQ(reponse.code, code_refus) << reponse.corps;
    // A refusal does not move the clock, so the time read here is that of the tenth failure
    // itself. The later 429 answers do move it, which is why the end is noted now and not after
    // the loop.
    if (++resultat.refusees == lan::echecs_avant_blocage) resultat.fin_blocage = serveur.maintenant() + quinze_minutes;
    resultat.messages.push_back(erreur(reponse));
  }
  return resultat;
}

// A guest's new visa record.
ReponseLue ecrire_visa(const ServeurEssai& serveur, const std::string& jeton, const std::string& op,
                       const std::string& id) {
  return serveur.post("/api/wifi/mutate",
                      json{{"type", "upsert"}, {"table", "visas"}, {"op_uuid", op}, {"record", {{"id", id}}}}, jeton);
}

// Asks the runtime directly rather than through a route, so looking at the blocks is not one more
// request from the address under test.
json etat(ServeurEssai& serveur) { return resultat_json(lan::etat_serveur_wifi(serveur.runtime())); }

// SetUp runs before the test body, so TZ is set before any server is built there. Tests that
// compare a block's message with `message_blocage` need this fixture; otherwise the hour would
// depend on the machine.
class Attaques : public ::testing::Test {
 protected:
  // The block's message shows the machine's local time: UTC here.
  void SetUp() override { environnement_.definir("TZ", "UTC0"); }
  Environnement environnement_;
};

}  // namespace

TEST_F(Attaques, CentPinFauxBloquentLeProprietaireCommeUnInvite) {
  // One clock for both servers: the second reads the first one's counters back.
  const auto horloge = std::make_shared<std::atomic<std::int64_t>>(instant_depart);
  // The owner's account is named "Patron"; identifiers are compared in lower case.
  for (const std::string identifiant : {"Patron", "gerard"}) {
    // Built inside the loop, so the first server is gone before the second one starts and reads
    // its state.
    ServeurEssai serveur(snapshot_essai(), {}, horloge);
    const Rafale r = rafale(serveur, 100, 401, [&](int i) {
      return serveur.post("/api/wifi/login", connexion(identifiant, "pin-faux-" + std::to_string(i), "mdp-" + identifiant));
    });
    EXPECT_EQ(r.refusees, lan::echecs_avant_blocage) << identifiant;
    // 90 answers: 31 during the doubling waits, then 59 after the tenth failure. Those 59 move the
    // clock 59 s into the block, so 841 s of it remain.
    EXPECT_EQ(r.limitees, 100 - lan::echecs_avant_blocage) << identifiant;
    ASSERT_FALSE(r.messages.empty());
    // Only the first failure says which secret was wrong; the last message, from the tenth, no
    // longer does.
    EXPECT_EQ(r.messages.front(), "Code PIN incorrect.");
    EXPECT_EQ(r.messages.back(), "Code PIN ou mot de passe incorrect.");

    // The right PIN during the block is refused like the others, with the time to wait for.
    const auto pendant = serveur.post("/api/wifi/login", bonne_connexion(identifiant));
    EXPECT_EQ(pendant.code, 429) << identifiant;
    EXPECT_EQ(erreur(pendant), message_blocage(r.fin_blocage)) << identifiant;
    const json blocages = etat(serveur)["blocages"];
    // Every request comes from the loopback address, so the same ten failures block two keys: the
    // identifier and the address.
    ASSERT_EQ(blocages.size(), 2u) << blocages.dump();
    const std::string cle = identifiant == "Patron" ? "patron" : identifiant;
    // The count is still 10 and the end is exact to the millisecond: the attempts refused during
    // the block neither add failures nor push its end back.
    EXPECT_EQ(blocages[0], (json{{"type", "identifiant"}, {"cle", cle}, {"echecs", 10}, {"jusqu_a_ms", r.fin_blocage}}));
    EXPECT_EQ(blocages[1]["cle"], "127.0.0.1");

    // Lands 1 ms past the end of the block, whatever time the burst has already used up.
    serveur.avancer(r.fin_blocage - serveur.maintenant() + 1);
    EXPECT_EQ(serveur.post("/api/wifi/login", bonne_connexion(identifiant)).code, 200) << identifiant;
    // The success forgets the identifier; the address waits out its own count.
    EXPECT_EQ(etat(serveur)["blocages"].size(), 0u);
  }
}

TEST_F(Attaques, PinEtMotDePasseNeSeDevinentPasSeparement) {
  ServeurEssai serveur(snapshot_essai());
  // The first failure of an identifier may name the PIN. It also leaves the count at one, which
  // the next request depends on.
  EXPECT_EQ(erreur(serveur.post("/api/wifi/login", connexion("gerard", "pin-x", "mdp-x"))), "Code PIN incorrect.");
  // Right PIN, wrong password: nothing tells that the PIN was right.
  const auto second = serveur.post("/api/wifi/login", connexion("gerard", "pin-gerard", "mdp-x"));
  EXPECT_EQ(second.code, 401);
  EXPECT_EQ(erreur(second), "Code PIN ou mot de passe incorrect.");
  // A success starts the identifier afresh.
  EXPECT_EQ(serveur.post("/api/wifi/login", bonne_connexion("gerard")).code, 200);
  // The message names the password again, which shows that the success cleared the identifier's
  // count; with the earlier failure still held, it would be the joint message.
  EXPECT_EQ(erreur(serveur.post("/api/wifi/login", connexion("gerard", "pin-gerard", "mdp-x"))),
            "Mot de passe incorrect.");
}

TEST_F(Attaques, SelEtCodesDInvitationBornes) {
  // One route under test: `code_refus` is its own refusal, which `rafale` tells apart from 429;
  // `essai` makes the i-th wrong request and `bon` one that succeeds when no block stands. Both
  // take the server as an argument because each case builds its own.
  struct Cas {
    std::string nom;
    int code_refus;
    std::function<ReponseLue(ServeurEssai&, int)> essai;
    std::function<ReponseLue(ServeurEssai&)> bon;
  };
  // The wrong values differ at each attempt ("inconnu0", "inconnu1", then codes 100000 to 100099,
  // then "x0", "x1"), so no identifier fails twice. The limit can then be reached only through the
  // count kept for the address.
  const Cas cas[] = {
      {"sel", 404,
       [](ServeurEssai& s, int i) { return s.get("/api/wifi/salt?identifiant=inconnu" + std::to_string(i)); },
       [](ServeurEssai& s) { return s.get("/api/wifi/salt?identifiant=gerard"); }},
      {"rejoindre", 404,
       [](ServeurEssai& s, int i) {
         return s.post("/api/wifi/rejoindre", json{{"code", std::to_string(100000 + i)}});
       },
       [](ServeurEssai& s) { return s.post("/api/wifi/rejoindre", json{{"code", "INV-PAR-NOM"}}); }},
      {"identifiant inconnu", 401,
       [](ServeurEssai& s, int i) { return s.post("/api/wifi/login", bonne_connexion(std::string("x").append(std::to_string(i)))); },
       [](ServeurEssai& s) { return s.post("/api/wifi/login", bonne_connexion("gerard")); }},
  };
  const auto horloge = std::make_shared<std::atomic<std::int64_t>>(instant_depart);
  for (const Cas& c : cas) {
    // A new server for each case, on a clock that keeps running: blocks end at absolute times, so
    // putting the clock back would bring an earlier case's block to life again.
    ServeurEssai serveur(snapshot_essai(), {}, horloge);
    const Rafale r = rafale(serveur, 100, c.code_refus, [&](int i) { return c.essai(serveur, i); });
    EXPECT_EQ(r.refusees, lan::echecs_avant_blocage) << c.nom;
    const auto pendant = c.bon(serveur);
    EXPECT_EQ(pendant.code, 429) << c.nom;
    EXPECT_EQ(erreur(pendant), message_blocage(r.fin_blocage)) << c.nom;
    serveur.avancer(r.fin_blocage - serveur.maintenant() + 1);
    // The same request as during the block now succeeds. For the invitation, this also shows that
    // the 429 did not use the code up.
    EXPECT_EQ(c.bon(serveur).code, 200) << c.nom;
  }
}

TEST_F(Attaques, AttentesDoublees) {
  ServeurEssai serveur(snapshot_essai());
  // The clock stands still here: the first failures are all answered by the route, with no wait
  // between them.
  for (int i = 0; i < lan::echecs_avant_attente; ++i) {
    ASSERT_EQ(serveur.post("/api/wifi/login", connexion("gerard", "pin-x", "mdp-x")).code, 401);
  }
  // After the fifth failure: 1 s, then 2 s, 4 s, 8 s, 16 s.
  for (const int secondes : {1, 2, 4, 8, 16}) {
    // The right secrets are sent so that the 429 can come only from the wait. This refused request
    // must not count as a failure either, or the next wait would be longer than the list says.
    const auto tot = serveur.post("/api/wifi/login", bonne_connexion("gerard"));
    EXPECT_EQ(tot.code, 429) << secondes;
    EXPECT_EQ(erreur(tot), "Trop de tentatives. Réessayez dans " + std::to_string(secondes) +
                               (secondes == 1 ? " seconde." : " secondes."));
    // Checks both sides of the limit: for 4 s, the request at 3'999 ms is still refused and the
    // one at 4'000 ms reaches the route.
    serveur.avancer(secondes * 1000 - 1);
    EXPECT_EQ(serveur.post("/api/wifi/login", bonne_connexion("gerard")).code, 429) << secondes;
    serveur.avancer(1);
    // Wrong secrets on purpose: this is the next failure, from the sixth to the tenth over the
    // loop, and it starts the next wait. A success here would clear the identifier's count.
    EXPECT_EQ(serveur.post("/api/wifi/login", connexion("gerard", "pin-x", "mdp-x")).code, 401) << secondes;
  }
  // The tenth failure: 15 minutes.
  const auto bloque = serveur.post("/api/wifi/login", bonne_connexion("gerard"));
  EXPECT_EQ(bloque.code, 429);
  // The clock has not moved since the tenth failure, so the end can be computed from the present
  // time.
  EXPECT_EQ(erreur(bloque), message_blocage(serveur.maintenant() + quinze_minutes));
}

TEST_F(Attaques, BlocageGardeAuRedemarrageEtLevableParLeProprietaire) {
  const auto horloge = std::make_shared<std::atomic<std::int64_t>>(instant_depart);
  std::int64_t fin_blocage = 0;
  {
    ServeurEssai serveur(snapshot_essai(), {}, horloge);
    // Fifty attempts are enough: the tenth failure comes at the 41st, and the nine that remain
    // fall within the block.
    fin_blocage = rafale(serveur, 50, 401, [&](int) {
                    return serveur.post("/api/wifi/login", connexion("olga", "pin-x", "mdp-x"));
                  }).fin_blocage;
  }
  ServeurEssai relance(snapshot_essai(), {}, horloge);
  const auto apres = relance.post("/api/wifi/login", bonne_connexion("olga"));
  EXPECT_EQ(apres.code, 429);
  // The end is the one noted before the restart: the new server neither shortens the block nor
  // starts another fifteen minutes.
  EXPECT_EQ(erreur(apres), message_blocage(fin_blocage));

  // The key is trimmed and put in lower case before the search: "  OLGA " finds "olga". Lifting it
  // leaves the address blocked, since that is a key of its own.
  EXPECT_EQ(resultat_json(lan::lever_blocage_wifi(relance.runtime(), "  OLGA ")), json({{"leve", true}}));
  EXPECT_EQ(relance.post("/api/wifi/login", bonne_connexion("olga")).code, 429) << "the address still waits";
  EXPECT_EQ(resultat_json(lan::lever_blocage_wifi(relance.runtime(), "127.0.0.1")), json({{"leve", true}}));
  // A second lifting finds nothing and says so with false, rather than failing.
  EXPECT_EQ(resultat_json(lan::lever_blocage_wifi(relance.runtime(), "127.0.0.1")), json({{"leve", false}}));
  EXPECT_EQ(relance.post("/api/wifi/login", bonne_connexion("olga")).code, 200);
}

TEST(Tentatives, NombreDeClesBorne) {
  lan::Tentatives tentatives;
  // One key more than the bound, so exactly one must be dropped from each table.
  const std::size_t nombre = lan::cles_suivies_max + 1;
  for (std::size_t i = 0; i < nombre; ++i) {
    // Failures 1 ms apart give the keys a strict order of age, which decides the one to drop. The
    // address is only a key here and need not be a valid one.
    tentatives.echec("id" + std::to_string(i), "10.0." + std::to_string(i), instant_depart + static_cast<std::int64_t>(i));
  }
  const json sauvees = tentatives.en_json();
  EXPECT_EQ(sauvees["identifiants"].size(), lan::cles_suivies_max);
  EXPECT_EQ(sauvees["adresses"].size(), lan::cles_suivies_max);
  const std::int64_t ensuite = instant_depart + static_cast<std::int64_t>(nombre);
  EXPECT_FALSE(tentatives.surveille("id0", ensuite)) << "the oldest goes first";
  EXPECT_TRUE(tentatives.surveille("id1", ensuite));
  EXPECT_TRUE(tentatives.surveille("id" + std::to_string(nombre - 1), ensuite));
  // Read back from the state file, the same bound holds.
  lan::Tentatives relues;
  // Loaded at the same instant as the checks above, so no entry has had time to lapse and the copy
  // must equal the original entirely.
  relues.charger(sauvees, ensuite);
  EXPECT_EQ(relues.en_json(), sauvees);
}

TEST(Hote, SeulesLesAdressesDeCetteMachine) {
  ServeurEssai serveur(snapshot_essai());
  {
    // The server is already running, so its state is changed under its lock.
    std::lock_guard verrou(serveur.runtime().verrou);
    serveur.runtime().etat.adresse = "192.168.50.7";  // the announced address of the QR link
  }
  const std::string port = std::to_string(serveur.port());
  // The whole name must match, not its beginning: "127.0.0.1.rebind.example" is refused. A port
  // may be absent, but after a colon it must be a number. All of 127.x.x.x counts as this machine,
  // and so does its IPv6-mapped form.
  const std::pair<std::string, bool> cas[] = {
      {"127.0.0.1", true},
      {"127.0.0.1:" + port, true},
      {"127.8.9.10:" + port, true},
      {"localhost:" + port, true},
      {"LocalHost", true},
      {"[::1]:" + port, true},
      {"[::ffff:127.0.0.1]", true},
      {"192.168.50.7:" + port, true},
      {"192.168.50.7", true},
      {"rebind.example", false},
      {"rebind.example:" + port, false},
      {"127.0.0.1.rebind.example", false},
      {"localhost.rebind.example", false},
      {"192.168.50.8:" + port, false},
      {"192.168.050.7", false},  // read as octal by browsers
      {"192.168.50.7.", false},
      {"8.8.8.8", false},
      {"[fe80::1]:" + port, false},
      {"[::1]x", false},
      {"127.0.0.1:http", false},
      {"127.0.0.1:", false},
      {"", false},
  };
  for (const auto& [hote, accepte] : cas) {
    // A JSON route, the home page and a page with a query: the name is checked for all three, not
    // just for the API.
    for (const std::string cible : {"/api/wifi/info", "/", "/rejoindre-equipe?invite=123456"}) {
      // Sent raw so that the Host header carries the table's text as it stands, even when empty.
      const auto reponse = envoyer_brut(serveur.port(), "GET " + cible + " HTTP/1.1\r\nHost: " + hote + "\r\n\r\n");
      if (accepte) {
        EXPECT_EQ(reponse.code, 200) << hote << " " << cible;
      } else {
        EXPECT_EQ(reponse.code, 421) << hote << " " << cible;
        EXPECT_EQ(reponse.corps, "Misdirected Request") << hote << " " << cible;
      }
    }
  }
  // Two names for one request: neither is trusted.
  EXPECT_EQ(envoyer_brut(serveur.port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: rebind.example\r\n\r\n").code, 421);
  // Nothing else is done for a refused name: no sign-in, no session.
  const auto connexion_refusee = envoyer_brut(
      serveur.port(), "POST /api/wifi/login HTTP/1.1\r\nHost: rebind.example\r\nContent-Length: " +
                          std::to_string(bonne_connexion("gerard").dump().size()) + "\r\n\r\n" +
                          bonne_connexion("gerard").dump());
  EXPECT_EQ(connexion_refusee.code, 421);
  // The secrets sent were the right ones, so the missing session is due to the refused name alone.
  EXPECT_TRUE(etat(serveur)["sessions"].empty());
}

TEST(DroitsDuServeur, RoleEtCompteDuMomentDrapeauxEtVersions) {
  ServeurEssai serveur(snapshot_essai());
  const std::string gerard = connecter(serveur, "gerard");
  const std::string olga = connecter(serveur, "olga");
  const auto ecrire = [&](const std::string& jeton, const std::string& op, const json& record, const json& base) {
    // A null `base` leaves "base_version" out altogether, as for a record the guest is creating.
    json corps{{"type", "upsert"}, {"table", "voeux_universites"}, {"op_uuid", op}, {"record", record}};
    if (!base.is_null()) corps["base_version"] = base;
    return serveur.post("/api/wifi/mutate", corps, jeton);
  };

  // A version from the future counts as the current one (5), and marks set by the guest do not stay.
  const auto futur = ecrire(olga, "op-futur", json{{"id", "v1"}, {"est_exemple", true}, {"est_formation", true}},
                            lan::entier_exact_max - 1);
  ASSERT_EQ(futur.code, 200) << futur.corps;
  // 5 + 1: the new version is counted from the server's copy, not from the number the guest sent.
  EXPECT_EQ(futur.corps_json()["record"]["version_enregistrement"], 6);
  EXPECT_EQ(futur.corps_json()["record"]["est_exemple"], false);
  EXPECT_EQ(futur.corps_json()["record"]["est_formation"], false);
  EXPECT_EQ(ecrire(gerard, "op-suite", json{{"id", "v1"}}, 6).code, 200) << "another guest still edits it";
  EXPECT_EQ(ecrire(olga, "op-neuve", json{{"id", "n1"}, {"est_exemple", true}}, nullptr).corps_json()["record"]["est_exemple"],
            false);

  // The owner makes gerard a reader and deactivates olga: both act at the next request.
  json snapshot = snapshot_essai();
  for (json& compte : snapshot["comptes"]) {
    if (compte["id"] == "c-gerard") compte["role"] = "lecteur";
  }
  // The guests do not sign in again after this push: their tokens date from before it, so the
  // answers below show that the role is read at each request.
  serveur.pousser(snapshot);
  const auto lecteur = ecrire(gerard, "op-lecteur", json{{"id", "n2"}}, nullptr);
  EXPECT_EQ(lecteur.code, 403);
  EXPECT_EQ(erreur(lecteur), "Rôle Lecteur : accès strictement en lecture seule.");
  const auto suppression = serveur.post(
      "/api/wifi/mutate", json{{"type", "delete"}, {"table", "voeux_universites"}, {"op_uuid", "op-del"}, {"id", "v1"}},
      olga);
  EXPECT_EQ(suppression.code, 403) << "an operator does not delete";
  for (json& compte : snapshot["comptes"]) {
    if (compte["id"] == "c-olga") compte["actif"] = false;
  }
  serveur.pousser(snapshot);
  // 401, not the 403 of a missing right: with the account inactive, the token itself is no longer
  // accepted.
  EXPECT_EQ(ecrire(olga, "op-inactive", json{{"id", "v1"}}, nullptr).code, 401);
}

TEST(JournalDesInvites, LigneCoupeeNAvalePasLaSuivante) {
  const auto chemin = donnees_locales() / "VELDOR" / "com.veldor.orvanel" / "wifi_file_attente.jsonl";
  const std::string entiere =
      json{{"mutation", {{"op_uuid", "op-a"}, {"type", "upsert"}, {"table", "visas"}, {"record", {{"id", "vis-a"}}}}}}
          .dump();
  const std::string coupee =
      json{{"mutation", {{"op_uuid", "op-b"}, {"type", "upsert"}, {"table", "visas"}, {"record", {{"id", "vis-b"}}}}}}
          .dump();
  // The second line is cut in half and has no line break after it, as when a write is interrupted.
  // Whatever is appended next would stick to it unless the journal first ends that line.
  ecrire_fichier(chemin, entiere + "\n" + coupee.substr(0, coupee.size() / 2));
  {
    ServeurEssai serveur(snapshot_essai());
    const std::string jeton = connecter(serveur, "gerard");
    ASSERT_EQ(ecrire_visa(serveur, jeton, "op-c", "vis-c").code, 200);
  }
  ServeurEssai relance(snapshot_essai());
  std::vector<std::string> ops;
  const json tirage = relance.tirer();
  for (const json& mutation : tirage["mutations"]) ops.push_back(mutation["op_uuid"]);
  // "op-b" is lost, but "op-c", written after the torn line, is read back; the order of acceptance
  // is kept.
  EXPECT_EQ(ops, (std::vector<std::string>{"op-a", "op-c"}));
}

TEST(FichiersDEtat, DeconnexionSansSessionNEcritRien) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  const auto chemin = fichier_etat("com.veldor.orvanel");
  // Signing in has written the file. Without this check, a wrong path would let the marker below
  // survive for no good reason.
  ASSERT_TRUE(std::filesystem::exists(chemin));
  // Any write of the state replaces this marker, so finding it intact proves that nothing was
  // written.
  ecrire_fichier(chemin, "temoin");
  // No token, a 64-character one that was not issued, and the real one without its first
  // character. All get 200, so the answer does not tell whether a session existed.
  for (const std::string& faux : {std::string(), std::string(64, 'a'), jeton.substr(1)}) {
    EXPECT_EQ(serveur.post("/api/wifi/logout", json::object(), faux).code, 200);
    EXPECT_EQ(lire_fichier(chemin), "temoin") << faux;
  }
  EXPECT_EQ(serveur.post("/api/wifi/logout", json::object(), jeton).code, 200);
  // The counterpart: a real sign-out does replace the marker, so the checks above can detect a
  // write.
  EXPECT_NE(lire_fichier(chemin), "temoin");
}

#ifndef _WIN32
TEST(FichiersDEtat, LisiblesParLeurSeulUtilisateur) {
  const auto dossier = donnees_locales() / "VELDOR" / "com.veldor.orvanel";
  // A file left by an older version with the usual mode is closed up at its next write.
  ecrire_fichier(dossier / "wifi_file_attente.jsonl", "");
  // The modes are set explicitly, so that the starting point does not depend on the umask of the
  // process.
  ASSERT_EQ(::chmod((dossier / "wifi_file_attente.jsonl").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(dossier.c_str(), 0755), 0);
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  ASSERT_EQ(ecrire_visa(serveur, jeton, "op-m", "vis-m").code, 200);
  const auto mode = [](const std::filesystem::path& chemin) {
    struct stat etat {};
    // EXPECT and not ASSERT, which cannot be used in a lambda that returns a value. If `stat`
    // fails, the zeroed structure gives mode 0 and the comparison fails too.
    EXPECT_EQ(::stat(chemin.c_str(), &etat), 0) << chemin;
    return etat.st_mode & 0777;
  };
  EXPECT_EQ(mode(dossier), 0700u);
  EXPECT_EQ(mode(dossier / "wifi_state.json"), 0600u);
  EXPECT_EQ(mode(dossier / "wifi_file_attente.jsonl"), 0600u);
}
#endif
