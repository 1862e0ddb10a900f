// Life cycle of the server: port choice, start, stop, status, the advertised
// address, and the state file across a restart.
#include "donnees_essai.hpp"
#include "lan/adresse_locale.hpp"
#include "lan/commandes_wifi.hpp"
#include "lan/fichier_etat.hpp"
#include "../commun/environnement_essai.hpp"
#include "lan/serveur.hpp"

#include <cstdio>
#include <functional>
#include <vector>

using namespace essai;

namespace {

// Listens on 0.0.0.0:port as another program would; nothing when the port is taken.
std::optional<lan::Socket> occuper(std::uint16_t port) {
  // The listener comes back as a variant holding either a socket or something else, so get_if
  // tests for the socket and yields null otherwise. Moving it out hands ownership to the caller,
  // who keeps the port taken for as long as the returned value lives.
  auto ecoute = lan::ecouter_tcp(port);
  if (auto* socket = std::get_if<lan::Socket>(&ecoute)) return std::move(*socket);
  return std::nullopt;
}

// A dotted IPv4 text as a number (host byte order); nothing when it is not one.
std::optional<std::uint32_t> ipv4(const std::string& texte) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  char reste = 0;
  if (std::sscanf(texte.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &reste) != 4 || a > 255 || b > 255 || c > 255 ||
      d > 255) {
    return std::nullopt;
  }
  return (a << 24) | (b << 16) | (c << 8) | d;
}

json demarrer(const std::shared_ptr<lan::WifiRuntime>& runtime, std::uint16_t port, const std::string& snapshot) {
  return resultat_json(lan::demarrer_serveur_wifi(runtime, port, snapshot, {}));
}

// The stop command can return before the listener has ended, so this waits for that end. Tests
// that must start again during the overlap call the command directly instead.
void arreter(lan::WifiRuntime& runtime) {
  lan::arreter_serveur_wifi(runtime);
  attendre_fin_ecoute(runtime);
}

}  // namespace

// A requested port opens a run of ten, cut at 65534, and 0 stands for 47820. From 65526 the tenth
// port would be 65535, so nine remain; from 65530 five remain; from 65535 the list is empty.
TEST(Ports, DixPortsAuPlusSansDepasser65534) {
  const auto plage = [](std::uint16_t premier, std::uint16_t dernier) {
    std::vector<std::uint16_t> ports;
    // The counter is wider than a port so that it can go past dernier. A 16-bit counter would wrap
    // to 0 after 65535 and never end the loop if dernier were 65535.
    for (std::uint32_t p = premier; p <= dernier; ++p) ports.push_back(static_cast<std::uint16_t>(p));
    return ports;
  };
  EXPECT_EQ(lan::ports_a_essayer(0), plage(47820, 47829));
  EXPECT_EQ(lan::ports_a_essayer(47820), plage(47820, 47829));
  EXPECT_EQ(lan::ports_a_essayer(1000), plage(1000, 1009));
  EXPECT_EQ(lan::ports_a_essayer(65526), plage(65526, 65534));
  EXPECT_EQ(lan::ports_a_essayer(65530), plage(65530, 65534));
  EXPECT_TRUE(lan::ports_a_essayer(65535).empty());
}

TEST(Ports, PortZeroPrend47820QuandIlEstLibre) {
  // The probe's socket is a temporary destroyed at the end of this condition, so it no longer
  // holds 47820 when the server starts below.
  if (!occuper(47820)) GTEST_SKIP() << "le port 47820 est tenu par un autre programme de cette machine";
  auto runtime = std::make_shared<lan::WifiRuntime>();
  const json etat = demarrer(runtime, 0, "{}");
  EXPECT_EQ(etat["port"], 47820);
  EXPECT_EQ(etat["url_base"], "http://" + etat["ip"].get<std::string>() + ":47820");
  arreter(*runtime);
}

TEST(Ports, PlageOccupeeLeSystemeChoisit) {
  // These sockets must outlive the start: the vector keeps the ten default ports taken until the
  // test ends, which leaves the server none of its own candidates.
  std::vector<lan::Socket> occupes;
  for (std::uint16_t port = 47820; port <= 47829; ++port) {
    auto socket = occuper(port);
    if (!socket) GTEST_SKIP() << "le port " << port << " est tenu par un autre programme de cette machine";
    occupes.push_back(std::move(*socket));
  }
  auto runtime = std::make_shared<lan::WifiRuntime>();
  const json etat = demarrer(runtime, 0, "{}");
  const int port = etat["port"];
  // The number is the system's choice, so the test can require just a non-zero port outside 47820
  // to 47829. The request further down proves that the reported port is the one really served.
  EXPECT_TRUE(port > 0 && (port < 47820 || port > 47829)) << port;
  EXPECT_EQ(etat["url_base"], "http://" + etat["ip"].get<std::string>() + ":" + std::to_string(port));
  EXPECT_EQ(requete(static_cast<std::uint16_t>(port), "GET", "/api/wifi/info").code, 200);
  arreter(*runtime);
}

TEST(CycleDeVie, DemarrerArreterRedemarrer) {
  auto runtime = std::make_shared<lan::WifiRuntime>();
  runtime->horloge = [] { return instant_depart; };
  // A string literal converts to a JSON string, not an object, so this compares the status as
  // exact text, key order included. Before any start the revision is already 1 and url_base is
  // empty.
  EXPECT_EQ(std::get<json>(lan::etat_serveur_wifi(*runtime)),
            R"({"actif":false,"blocages":[],"ip":"127.0.0.1","port":47820,"revision":1,"sessions":[],"url_base":""})");

  // The first snapshot takes the revision from 1 to 2. The port is kept in a variable because the
  // later steps check that it survives a second start, a stop and two restarts.
  const json premier = demarrer(runtime, port_libre(), snapshot_essai().dump());
  ASSERT_EQ(premier["actif"], true);
  const std::uint16_t port = premier["port"];
  EXPECT_EQ(premier["revision"], 2);
  EXPECT_EQ(premier["url_base"], "http://" + premier["ip"].get<std::string>() + ":" + std::to_string(port));

  // A second start only applies its snapshot and answers the status.
  const json second = demarrer(runtime, 0, snapshot_essai().dump());
  EXPECT_EQ(second["port"], port);
  EXPECT_EQ(second["revision"], 3);
  // A snapshot that does not parse is ignored without stopping the server: the revision stays at 3
  // and the status is still answered.
  const json invalide = demarrer(runtime, 0, "{pas du JSON");
  EXPECT_EQ(invalide["revision"], 3);
  EXPECT_EQ(invalide["actif"], true);

  EXPECT_TRUE(std::get<json>(lan::arreter_serveur_wifi(*runtime)).is_null());
  // The wait has to come before the port is probed again, since the old listener may still hold it
  // just after the stop command returns.
  attendre_fin_ecoute(*runtime);
  const json arrete = resultat_json(lan::etat_serveur_wifi(*runtime));
  EXPECT_EQ(arrete["actif"], false);
  EXPECT_EQ(arrete["url_base"], "");
  // Stopping clears url_base but keeps the last port and address in the status.
  EXPECT_EQ(arrete["port"], port);
  EXPECT_EQ(arrete["ip"], premier["ip"]);
  ASSERT_TRUE(occuper(port)) << "le port doit être rendu après l'arrêt";

  // Stopped then started at once: the start waits for the old listener, takes
  // the same port again, and the shared data is still there.
  EXPECT_EQ(demarrer(runtime, port, "{}")["port"], port);
  // Calling the command rather than arreter leaves out the wait, so the next start meets a
  // listener that may still be closing.
  lan::arreter_serveur_wifi(*runtime);
  EXPECT_EQ(demarrer(runtime, port, "{}")["port"], port);
  // The starts just above passed "{}", so gerard can be known here only from the snapshot given at
  // the first start.
  EXPECT_EQ(requete(port, "GET", "/api/wifi/salt?identifiant=gerard").code, 200);
  arreter(*runtime);
}

TEST(AdresseLocale, AdressesAnnoncables) {
  const std::pair<const char*, bool> cas[] = {
      {"192.168.1.23", true}, {"10.0.0.5", true},     {"172.16.4.2", true},  {"127.0.0.1", false}, {"127.8.9.1", false},
      {"0.0.0.0", false},     {"169.254.3.4", false}, {"169.253.0.1", true}, {"8.8.8.8", true},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(lan::adresse_annoncable(*ipv4(texte)), attendu) << texte;
  const std::string detectee = lan::detecter_ip_locale();
  const auto adresse = ipv4(detectee);
  ASSERT_TRUE(adresse) << detectee;
  EXPECT_TRUE(detectee == "127.0.0.1" || lan::adresse_annoncable(*adresse)) << detectee;
}

// Linux network namespaces: Windows has none to run the probe in.
#ifndef _WIN32
TEST(AdresseLocale, SansReseau127001) {
  // A network namespace of its own has no route at all.
  const std::string commande = "unshare -rn '" SONDE_IP_LOCALE "' 2>/dev/null";
  FILE* flux = popen(commande.c_str(), "r");
  ASSERT_NE(flux, nullptr);
  char ligne[64] = {};
  // The line is read before pclose, which closes the stream and returns the command's status. No
  // output or a non-zero status leads to a skip, as where the system forbids unprivileged
  // namespaces.
  const bool lue = std::fgets(ligne, sizeof ligne, flux) != nullptr;
  const int statut = pclose(flux);
  if (!lue || statut != 0) GTEST_SKIP() << "unshare -rn indisponible : pas d'espace réseau isolé sur cette machine";
  // fgets keeps the line feed, hence the "\n" in the expected text.
  EXPECT_STREQ(ligne, "127.0.0.1\n");
}
#endif

TEST(FichierEtat, LesSessionsSurviventAuRedemarrage) {
  // Both servers share this clock, so time runs on across the restart instead of going back to
  // instant_depart.
  const auto horloge = std::make_shared<std::atomic<std::int64_t>>(instant_depart);
  std::string olga;
  std::string gerard;
  {
    ServeurEssai serveur(snapshot_essai(), {}, horloge);
    olga = connecter(serveur, "olga");
    gerard = connecter(serveur, "gerard");
    const std::string lea = connecter(serveur, "lea");
    serveur.post("/api/wifi/mutate",
                 json{{"type", "upsert"}, {"table", "visas"}, {"op_uuid", "op-1"}, {"record", {{"id", "vis-1"}}}},
                 gerard);
    serveur.post("/api/wifi/logout", json::object(), lea);
    serveur.avancer(200'000);
    EXPECT_EQ(serveur.get("/api/wifi/snapshot", gerard).code, 200);  // activity kept in memory only
  }
  // The first server has been destroyed at the end of its block, so this reads what it left on
  // disk. The revision is 3: 1 at creation, 2 after the snapshot, 3 after the mutation. The
  // session lea closed is still listed, marked as revoked.
  const json fichier = json::parse(lire_fichier(fichier_etat("com.veldor.orvanel")));
  EXPECT_EQ(fichier["applied_op_uuids"], json::array({"op-1"}));
  EXPECT_EQ(fichier["revision"], 3);
  ASSERT_EQ(fichier["sessions"].size(), 3u);
  EXPECT_EQ(fichier["sessions"][2]["revoquee"], true);

  // The host restarts: a new runtime, the owner's first snapshot, 4 minutes later.
  *horloge += 40'000;
  ServeurEssai relance(snapshot_essai(), {}, horloge);
  // 3 is the saved revision; a new runtime without a file would report 2 after its first snapshot.
  EXPECT_EQ(resultat_json(lan::etat_serveur_wifi(relance.runtime()))["revision"], 3);
  EXPECT_EQ(relance.get("/api/wifi/snapshot", olga).code, 200);
  // The same op_uuid was applied for gerard before the restart. Sent again by olga it is
  // recognised as done, so the saved identifiers hold across sessions as well as restarts.
  EXPECT_EQ(
      relance
          .post("/api/wifi/mutate",
                json{{"type", "upsert"}, {"table", "visas"}, {"op_uuid", "op-1"}, {"record", {{"id", "vis-1"}}}}, olga)
          .corps_json()["idempotent"],
      true);
  // Gérard's last request before the restart is not in the file: idle from his sign-in.
  relance.avancer(60'001);
  EXPECT_EQ(relance.get("/api/wifi/snapshot", gerard).corps_json()["erreur"],
            "Session expirée après 5 minutes d'inactivité.");
}

TEST(FichierEtat, LectureSelective) {
  const auto chemin = fichier_etat("com.veldor.app");
  // Entries a and e survive. b expires at the very instant of loading, which already counts as
  // expired; c is revoked; d has no numeric expiry; the last is not an object. In e, a revoquee
  // that is not a boolean does not count as revoked.
  const json sessions = json::array({
      json{{"token", "a"}, {"expire_le_ms", instant_depart + 1}, {"revoquee", false}},
      json{{"token", "b"}, {"expire_le_ms", instant_depart}},
      json{{"token", "c"}, {"expire_le_ms", instant_depart + 10}, {"revoquee", true}},
      json{{"token", "d"}, {"expire_le_ms", "demain"}},
      json{{"token", "e"}, {"expire_le_ms", instant_depart + 10}, {"revoquee", "oui"}},
      json("pas une session"),
  });
  ecrire_fichier(chemin,
                 json{{"sessions", sessions}, {"applied_op_uuids", {"op-a", 3, "op-b"}}, {"revision", 40}}.dump());
  lan::WifiState etat;
  lan::charger_etat_wifi(etat, instant_depart);
  ASSERT_EQ(etat.sessions.size(), 2u);
  EXPECT_EQ(etat.sessions[0]["token"], "a");
  EXPECT_EQ(etat.sessions[1]["token"], "e");
  EXPECT_EQ(std::vector<std::string>(etat.operations_appliquees.begin(), etat.operations_appliquees.end()),
            (std::vector<std::string>{"op-a", "op-b"}));
  EXPECT_EQ(etat.revision, 40u);

  // Here sessions is an object instead of an array, so it is passed over and the two sessions
  // already in memory stay.
  ecrire_fichier(chemin, R"({"revision":7,"sessions":{}})");
  lan::charger_etat_wifi(etat, instant_depart);
  EXPECT_EQ(etat.revision, 40u);  // only raised, never lowered
  EXPECT_EQ(etat.sessions.size(), 2u);
  for (const char* illisible : {"", "{tronqué", "[1,2]"}) {
    ecrire_fichier(chemin, illisible);
    lan::charger_etat_wifi(etat, instant_depart);
    EXPECT_EQ(etat.sessions.size(), 2u) << illisible;
  }
}

TEST(FichierEtat, DossierDuPaquetNettoye) {
  lan::WifiState etat;
  // Separators become underscores, so "/etc/veldor" gives one folder name, while a name that
  // climbs with ".." or is empty falls back to com.veldor.app.
  const std::pair<std::string, std::string> cas[] = {
      {"com.veldor.orvanel", "com.veldor.orvanel"},
      {"../../ailleurs", "com.veldor.app"},
      {"/etc/veldor", "_etc_veldor"},
      {"", "com.veldor.app"},
  };
  for (const auto& [paquet, dossier] : cas) {
    etat.identifiant_paquet = paquet;
    EXPECT_EQ(lan::chemin_fichier_etat(etat), fichier_etat(dossier)) << paquet;
  }
  // The loop leaves the package name empty, which is why the paths below end in com.veldor.app.
  definir_variable("LOCALAPPDATA", std::nullopt);
#ifdef _WIN32
  EXPECT_EQ(lan::chemin_fichier_etat(etat), std::nullopt);  // no LOCALAPPDATA, no state file
#else
  definir_variable("XDG_DATA_HOME", "/donnees");
  EXPECT_EQ(lan::chemin_fichier_etat(etat), std::filesystem::path("/donnees/VELDOR/com.veldor.app/wifi_state.json"));
  definir_variable("XDG_DATA_HOME", std::nullopt);
#endif
}

TEST(FichierEtat, UnFichierImpossibleNeFaitEchouerAucuneRequete) {
  // A regular file sits where the VELDOR folder has to be, so the state file's folder cannot be
  // created and saving fails throughout the test.
  ecrire_fichier(donnees_locales() / "VELDOR", "un fichier à la place du dossier");
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  EXPECT_EQ(serveur
                .post("/api/wifi/mutate",
                      json{{"type", "delete"}, {"table", "visas"}, {"op_uuid", "op-1"}, {"id", "x"}}, jeton)
                .code,
            200);
  EXPECT_EQ(serveur.post("/api/wifi/logout", json::object(), jeton).code, 200);
  // The token was already closed by the logout, yet revoking it still gives a json result rather
  // than the other alternative.
  EXPECT_TRUE(std::holds_alternative<json>(lan::revoquer_session_wifi(serveur.runtime(), jeton)));
}

TEST(FichierEtat, FichierAbimeOuIllisibleDemarrageAvecUnEtatPropre) {
  const auto chemin = fichier_etat("com.veldor.orvanel");
  const std::pair<std::string, std::function<void()>> cas[] = {
      {"tronqué", [&] { ecrire_fichier(chemin, R"({"revision":40,"sessions":[{"token":"a","expire_le_ms":)"); }},
      {"vide", [&] { ecrire_fichier(chemin, ""); }},
      {"pas du JSON", [&] { ecrire_fichier(chemin, "\x89PNG\r\n\x1a\n"); }},
      {"illisible (un dossier)", [&] { std::filesystem::create_directories(chemin); }},
  };
  for (const auto& [nom, preparer] : cas) {
    // Clearing the folder keeps one case from leaking into the next, including the state file that
    // the previous server wrote.
    std::filesystem::remove_all(chemin.parent_path());
    preparer();
    ServeurEssai serveur(snapshot_essai());
    const json etat = resultat_json(lan::etat_serveur_wifi(serveur.runtime()));
    EXPECT_EQ(etat["actif"], true) << nom;
    EXPECT_EQ(etat["sessions"], json::array()) << nom;
    // 2 is the count of a fresh server after its first snapshot. The 40 readable at the head of
    // the truncated text is not taken, since the document as a whole does not parse.
    EXPECT_EQ(etat["revision"], 2) << nom;
    // Guests sign in and write; when the file cannot be written either, the
    // requests still succeed.
    const std::string jeton = connecter(serveur, "gerard");
    EXPECT_EQ(serveur
                  .post("/api/wifi/mutate",
                        json{{"type", "delete"}, {"table", "visas"}, {"op_uuid", "op-" + nom}, {"id", "x"}}, jeton)
                  .code,
              200)
        << nom;
    // The damaged files have been replaced or rewritten by now, but a folder standing at that path
    // stays a folder.
    EXPECT_EQ(std::filesystem::is_regular_file(chemin), nom != "illisible (un dossier)") << nom;
  }
}
