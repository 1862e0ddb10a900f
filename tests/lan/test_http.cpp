// Reading requests, routing and static serving, over real sockets on 127.0.0.1.
#include "lan/requete.hpp"
#include "outils_essai.hpp"


using namespace essai;
using lan::RequeteHttp;

// Each pair fixes one decoding rule. A plus sign turns into a space, an incomplete or
// non-hexadecimal escape is left as written, and bytes that are not valid UTF-8 become U+FFFD (EF
// BF BD). Decoding makes a single pass, so "%252e" stops at "%2e" and does not go on to ".".
TEST(DecoderPourcent, CasDeLaRegle) {
  const std::pair<std::string, std::string> cas[] = {
      {"a+b", "a b"},           {"%41%62", "Ab"},        {"%4", "%4"},         {"100%", "100%"}, {"%zz%4g", "%zz%4g"},
      {"%C3%A9t%c3%a9", "été"}, {"%FF", "\xEF\xBF\xBD"}, {"%2e%2E%2F", "../"}, {"%252e", "%2e"}, {"", ""},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(lan::decoder_pourcent(texte), attendu) << texte;
}

// The whole value must be digits, with one optional leading plus; a single other character, even a
// space, makes it 0. The two large values differ: 10000000 is a valid number and is lowered to the
// cap of 4194304, while the 23-digit one yields 0 instead of the cap.
TEST(LongueurContenu, ChiffresSeulementAvecPlafond) {
  const std::pair<std::string, std::size_t> cas[] = {
      {"12", 12},
      {"+7", 7},
      {"+", 0},
      {"", 0},
      {"-5", 0},
      {"12a", 0},
      {"1 2", 0},
      {"0x10", 0},
      {"99999999999999999999999", 0},
      {"4194304", 4194304},
      {"10000000", 4194304},
  };
  for (const auto& [valeur, attendu] : cas) EXPECT_EQ(lan::lire_longueur_contenu(valeur), attendu) << valeur;
}

// Only the spellings "Bearer" and "bearer" appear as accepted; "BEARER" is not. At least one space
// must separate the scheme from the token, and further spaces are skipped. An empty optional
// stands for a value that carries no bearer token.
TEST(JetonBearer, SchemasReconnus) {
  const std::pair<std::string, std::optional<std::string>> cas[] = {
      {"Bearer abc", "abc"}, {"bearer abc", "abc"}, {"Bearer    abc", "abc"}, {"Basic dXNlcjpwdw==", {}},
      {"BEARER abc", {}},    {"Bearer", {}},        {"Bearerabc", {}},
  };
  for (const auto& [valeur, attendu] : cas) EXPECT_EQ(lan::jeton_bearer(valeur), attendu) << valeur;
}

// The method is put in upper case and the path is percent-decoded, but the query keeps its raw
// text, so "x=%41&y" does not become "x=A&y". Header names match in any case, and a line without a
// colon is skipped without spoiling the lines around it.
TEST(AnalyserEntete, LigneDeRequeteEtEntetesUtiles) {
  const auto requete = lan::analyser_entete(
      "get /dossier%20un/fichier?x=%41&y HTTP/1.1\r\n"
      "Authorization: Bearer premier\r\n"
      "authorization:   bearer   second  \r\n"
      "Authorization: Basic dXNlcjpwdw==\r\n"
      "ligne sans deux points\r\n"
      "CONTENT-LENGTH: 5");
  ASSERT_TRUE(requete);
  EXPECT_EQ(requete->methode, "GET");
  EXPECT_EQ(requete->chemin, "/dossier un/fichier");
  EXPECT_EQ(requete->requete, "x=%41&y");
  EXPECT_EQ(requete->jeton, "second");  // a later bearer replaces, a Basic one does not
  EXPECT_EQ(requete->longueur_annoncee, 5u);

  // A request line needs both a method and a target; with one word or only blanks there is no
  // request at all. The protocol version may be left out, as "POST /a" shows, and a target without
  // a question mark gives an empty query.
  EXPECT_FALSE(lan::analyser_entete("GET"));
  EXPECT_FALSE(lan::analyser_entete("   \r\nHost: x"));
  EXPECT_EQ(lan::analyser_entete("POST /a")->requete, "");
}

namespace {

// Feeds the bytes to a request reader in the chunks a connection reads,
// then tells it the peer has closed when `fermer_ecriture` says so.
lan::LecteurRequete::Etat lire_dans(lan::LecteurRequete& lecteur, std::string_view reste) {
  using Etat = lan::LecteurRequete::Etat;
  Etat etat = lecteur.etat();
  // Only these two states still want bytes. Once the reader is complete or has refused the
  // request, the rest of the input is left unread, which lets a test send more than the reader
  // accepts.
  while (!reste.empty() && (etat == Etat::entete || etat == Etat::corps)) {
    // The reader sets the size of each piece, and substr shortens the last one to what remains.
    // a_lire() must be above zero in these states, since an empty piece would not move the input
    // forward.
    const std::string_view morceau = reste.substr(0, lecteur.a_lire());
    reste.remove_prefix(morceau.size());
    etat = lecteur.recevoir(morceau);
  }
  return etat;
}

// An empty result covers every ending other than a complete request, such as a refusal or a header
// still waiting for bytes. Tests that need to tell these apart have to look at the reader's state
// themselves.
std::optional<RequeteHttp> lire_apres_envoi(const std::string& octets, bool fermer_ecriture) {
  using Etat = lan::LecteurRequete::Etat;
  lan::LecteurRequete lecteur;
  Etat etat = lire_dans(lecteur, octets);
  // The end of the stream can change the outcome: a body shorter than announced becomes complete
  // here, while a header cut before its blank line still gives no request.
  if (fermer_ecriture) etat = lecteur.fin_du_flux();
  if (etat != Etat::complete) return std::nullopt;
  // The reader is local and ends with this call, so its request can be moved out, which matters
  // with bodies of several megabytes.
  return std::move(lecteur.requete());
}

}  // namespace

// The announced 10,000,000 bytes are lowered to 4,194,304 before the body is read, so the reader
// completes at that size. Of the 5,000,000 bytes sent, the last 805,696 do not reach the body.
TEST(LireRequete, CorpsAnnonceCoupeAuPlafond) {
  const std::string corps(5'000'000, 'x');
  const auto requete =
      lire_apres_envoi("POST /api/wifi/login HTTP/1.1\r\nContent-Length: 10000000\r\n\r\n" + corps, true);
  ASSERT_TRUE(requete);
  EXPECT_EQ(requete->longueur_annoncee, 4'194'304u);
  EXPECT_EQ(requete->corps.size(), 4'194'304u);
}

// The attachment route has its own limit of 20 MiB, and the query after the path does not stop it
// from being recognised. The 6,000,000-byte body lies between the two limits: it passes whole here
// and would be cut at 4,194,304 bytes elsewhere.
TEST(LireRequete, PieceJointeJusquA20MoTireeDuBudget) {
  const std::string entete_piece = "POST /api/wifi/piece-jointe?nom=a HTTP/1.1\r\nContent-Length: ";
  const std::string corps(6'000'000, 'x');
  const auto piece = lire_apres_envoi(entete_piece + "6000000\r\n\r\n" + corps, true);
  ASSERT_TRUE(piece);
  EXPECT_TRUE(piece->grand_corps);
  EXPECT_EQ(piece->corps.size(), 6'000'000u);
  // Above 20 MiB: complete at once, its body unread, its length kept for the refusal.
  const auto trop = lire_apres_envoi(entete_piece + "20971521\r\n\r\n" + corps, false);
  ASSERT_TRUE(trop);
  EXPECT_EQ(trop->corps, "");
  EXPECT_EQ(trop->longueur_annoncee, 0u);
  EXPECT_EQ(trop->longueur_refusee, 20'971'521u);
  // Another method or path keeps the 4 MiB cap.
  for (const std::string ligne : {"GET /api/wifi/piece-jointe", "POST /api/wifi/mutate"}) {
    const auto autre = lire_apres_envoi(ligne + " HTTP/1.1\r\nContent-Length: 6000000\r\n\r\n" + corps, true);
    ASSERT_TRUE(autre) << ligne;
    EXPECT_FALSE(autre->grand_corps) << ligne;
    EXPECT_EQ(autre->corps.size(), 4'194'304u) << ligne;
  }
  // A server budget that cannot hold the body refuses it.
  lan::LecteurRequete lecteur(std::make_shared<lan::BudgetMemoire>(4 * 1024 * 1024));
  // The budget of 4,194,304 bytes is smaller than the announced 6,000,000. lire_dans is called
  // directly because lire_apres_envoi would reduce trop_lourde to an empty result. Unlike a length
  // above 20 MiB, this refusal does not count as a complete request.
  const auto etat = lire_dans(lecteur, entete_piece + "6000000\r\n\r\n" + corps);
  EXPECT_EQ(etat, lan::LecteurRequete::Etat::trop_lourde);
}

// Only 10 of the 100 announced bytes arrive, so it is the end of the stream that completes the
// request; without it the reader would still be waiting for the body.
TEST(LireRequete, CorpsPlusCourtQueAnnonceTraiteTelQuel) {
  const auto requete = lire_apres_envoi("POST /a HTTP/1.1\r\nContent-Length: 100\r\n\r\n0123456789", true);
  ASSERT_TRUE(requete);
  EXPECT_EQ(requete->corps, "0123456789");
}

// Without a Content-Length the body counts as zero bytes long, and what follows the blank line is
// not taken as a body.
TEST(LireRequete, SansLongueurLeCorpsEstVide) {
  const auto requete = lire_apres_envoi("POST /a HTTP/1.1\r\nHost: x\r\n\r\n{\"code\":1}", true);
  ASSERT_TRUE(requete);
  EXPECT_EQ(requete->corps, "");
}

// Neither header reaches its blank line. The first runs on for over 70,000 bytes, the second stops
// one CRLF short and then meets the end of the stream.
TEST(LireRequete, EnteteTropLongOuInterrompuSansRequete) {
  EXPECT_FALSE(lire_apres_envoi("GET / HTTP/1.1\r\nX-Long: " + std::string(70'000, 'a'), false));
  EXPECT_FALSE(lire_apres_envoi("GET / HTTP/1.1\r\nHost: x\r\n", true));
}

namespace {

// Follows the Content-Length number directly, hence the leading CRLF. Replies are compared byte
// for byte, so adding, renaming or reordering a response header means changing this text.
const std::string tete_sans_fin = "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";

std::string page_table() { return lan::SourcesStatiques{}.table->lire("/index.html")->octets; }

// Mirrors the marking of the invitation page by inserting the tag before the first "</head>". The
// page must contain one, since insert throws when given npos.
std::string avec_meta(std::string page) {
  const auto position = page.find("</head>");
  return page.insert(position, lan::meta_invite);
}

}  // namespace

// Paths that match no file receive the marked index page, so client-side routes work when opened
// directly. A missing file under /assets/ is a 404 instead, and /index.html returns the table's
// bytes without the tag. The case with "get" and "%66" (the letter f) checks that the method and
// path are normalised before routing.
TEST(ServeurHttp, RoutageEtReponsesFixes) {
  ServeurEssai serveur(json::object());
  const std::string page_invite = avec_meta(page_table());
  struct Cas {
    std::string methode, cible;
    int code;
    std::string type, corps;
  };
  const Cas cas[] = {
      {"OPTIONS", "/api/wifi/mutate", 204, "text/plain", ""},
      {"OPTIONS", "/n/importe/quoi", 204, "text/plain", ""},
      {"PUT", "/api/wifi/snapshot", 405, "text/plain", "Method Not Allowed"},
      {"DELETE", "/", 405, "text/plain", "Method Not Allowed"},
      {"POST", "/api/wifi/info", 405, "text/plain", "Method Not Allowed"},
      {"GET", "/api/wifi/login", 200, "text/html; charset=utf-8", page_invite},
      {"GET", "/", 200, "text/html; charset=utf-8", page_invite},
      {"GET", "/rejoindre-equipe?invite=ABC123", 200, "text/html; charset=utf-8", page_invite},
      {"GET", "/rejoindre-equipe/etape", 200, "text/html; charset=utf-8", page_invite},
      {"GET", "/une/page", 200, "text/html; charset=utf-8", page_invite},
      {"HEAD", "/une/page", 200, "text/html; charset=utf-8", page_invite},
      {"GET", "/index.html", 200, "text/html; charset=utf-8", page_table()},
      {"GET", "/assets/absent.js", 404, "text/plain", "Not Found"},
      {"GET", "/assets/a..b.js", 404, "text/plain", "Not Found"},
      {"get", "/%66avicon.svg", 200, "image/svg+xml", lan::SourcesStatiques{}.table->lire("/favicon.svg")->octets},
      {"HEAD", "/favicon.svg", 200, "image/svg+xml", lan::SourcesStatiques{}.table->lire("/favicon.svg")->octets},
  };
  for (const Cas& c : cas) {
    const auto reponse = requete(serveur.port(), c.methode, c.cible);
    // The whole head is rebuilt from the case, with Content-Length taken from the expected body,
    // so one comparison checks the status line, header order and body together.
    const std::string tete = "HTTP/1.1 " + std::to_string(c.code) + " " + std::string(lan::phrase_raison(c.code)) +
                             "\r\nContent-Type: " + c.type + "\r\nContent-Length: " + std::to_string(c.corps.size()) +
                             tete_sans_fin;
    EXPECT_EQ(reponse.brute, tete + c.corps) << c.methode << " " << c.cible;
  }
}

// These inputs produce no request object, so there is nothing to route and the connection closes
// with zero bytes sent, not even an error status.
TEST(ServeurHttp, RequetesMalFormeesFermeesSansReponse) {
  ServeurEssai serveur(json::object());
  EXPECT_EQ(envoyer_brut(serveur.port(), "GET / HTTP/1.1\r\nX: " + std::string(70'000, 'a')).brute, "");
  EXPECT_EQ(envoyer_brut(serveur.port(), "GET\r\n\r\n").brute, "");
  EXPECT_EQ(envoyer_brut(serveur.port(), "\r\n\r\n").brute, "");
  // The server keeps serving after them.
  EXPECT_EQ(serveur.get("/api/wifi/info").code, 200);
}

TEST(ServeurHttp, ClientMuetCoupeApresLeDelai) {
  ServeurEssai serveur(json::object());
  // Half a header block, then silence: the 5-second read time-out closes it unanswered.
  EXPECT_EQ(envoyer_brut(serveur.port(), "GET / HTTP/1.1\r\nHost: x\r\n").brute, "");
}

// Keys come out in alphabetical order without spaces, so the text can be compared exactly. A
// server built from an empty object already reports revision 2 and these default names.
TEST(ServeurHttp, ReponsesJsonCompactesEtTrieesSansAutresEntetes) {
  ServeurEssai serveur(json::object());
  const auto reponse = serveur.get("/api/wifi/info");
  const std::string corps =
      R"({"app_nom":"VELDOR","app_version":"1.2.0","mode_principal":true,"revision":2,"structure_nom":"Mon Entreprise"})";
  EXPECT_EQ(reponse.brute, "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                               std::to_string(corps.size()) + tete_sans_fin + corps);
}

namespace {

// An empty asset table: everything comes from the fallback folder.
const veldor::ressources::TableRessources table_vide{std::span<const veldor::ressources::EntreeRessource>{}};

}  // namespace

TEST(ServirStatique, DossierDeSecoursEtMarquageDeLaPage) {
  DossierTemporaire racine;
  const auto dist = racine.chemin() / "dist";
  // The sources hold only a pointer to the table, which must therefore outlive them; table_vide
  // does, being at namespace scope. The dist folder does not exist yet, hence the 404 for the
  // missing index page below.
  lan::SourcesStatiques sources{&table_vide, dist};
  EXPECT_EQ(lan::servir_statique("/", sources).octets(), "index.html introuvable");
  EXPECT_EQ(lan::servir_statique("/", sources).code, 404);

  ecrire_fichier(dist / "index.html", "<html><head><title>x</title></head><body>\xFF</body><head></head></html>");
  ecrire_fichier(dist / "app.js", "console.log(1)");
  ecrire_fichier(dist / "logo.PNG", "png");
  ecrire_fichier(dist / "notes" / "lisez.txt", "texte");
  const auto page = lan::servir_statique("/rejoindre-equipe", sources);
  EXPECT_EQ(page.type, "text/html; charset=utf-8");
  const std::string meta(lan::meta_invite);
  // The tag goes before each "</head>", two in this page, and the stray FF byte is replaced by
  // U+FFFD, so the page goes out as valid UTF-8.
  EXPECT_EQ(page.octets(),
            "<html><head><title>x</title>" + meta + "</head><body>\xEF\xBF\xBD</body><head>" + meta + "</head></html>");
  // The type follows the extension whatever its case, with application/octet-stream for an
  // unlisted one such as .txt. Repeated leading slashes count as one.
  const std::tuple<std::string, std::string, std::string> fichiers[] = {
      {"/app.js", "application/javascript; charset=utf-8", "console.log(1)"},
      {"/logo.PNG", "image/png", "png"},
      {"/notes/lisez.txt", "application/octet-stream", "texte"},
      {"///app.js", "application/javascript; charset=utf-8", "console.log(1)"},
  };
  for (const auto& [chemin, type, corps] : fichiers) {
    const auto reponse = lan::servir_statique(chemin, sources);
    EXPECT_EQ(reponse.code, 200) << chemin;
    EXPECT_EQ(reponse.type, type) << chemin;
    EXPECT_EQ(reponse.octets(), corps) << chemin;
  }
  EXPECT_EQ(lan::servir_statique("/notes.d", sources).code, 404);  // not a regular file

  // The same sources object sees the new content, so the page is read again on each call. With no
  // "</head>" to mark, the tag is appended at the end.
  ecrire_fichier(dist / "index.html", "<p>sans entete</p>");
  EXPECT_EQ(lan::servir_statique("/x", sources).octets(), "<p>sans entete</p>" + meta);
}

// Both places hold a favicon.svg with different content, so the reply shows which one was
// consulted first.
TEST(ServirStatique, LaTableAvantLeDossierDeSecours) {
  DossierTemporaire racine;
  ecrire_fichier(racine.chemin() / "favicon.svg", "pas la bonne");
  const lan::SourcesStatiques sources{&veldor::ressources::TableRessources::integree(), racine.chemin()};
  EXPECT_EQ(lan::servir_statique("/favicon.svg", sources).octets(), sources.table->lire("/favicon.svg")->octets);
}

// The marker sits both in the parent folder and in "dist-voisin", whose name starts like "dist": a
// check that merely compared path text by prefix would let the second one through. The empty table
// sends each lookup to the folder.
TEST(ServirStatique, AucuneRemonteeHorsDuDossier) {
  DossierTemporaire racine;
  const auto dist = racine.chemin() / "dist";
  ecrire_fichier(dist / "index.html", "<head></head>PAGE");
  ecrire_fichier(dist / "sous" / "fichier.txt", "PERMIS");
  ecrire_fichier(racine.chemin() / "secret.txt", "MARQUE-SECRETE");
  ecrire_fichier(racine.chemin() / "dist-voisin" / "secret.txt", "MARQUE-SECRETE");
  ServeurEssai serveur(json::object(), lan::SourcesStatiques{&table_vide, dist});

  EXPECT_EQ(serveur.get("/sous/fichier.txt").corps, "PERMIS");  // the fallback folder is really read
  const std::string absolu = (racine.chemin() / "secret.txt").string();
  // The forms mix plain and encoded dots, slashes, backslashes and null bytes. "%252e" checks that
  // a path is not decoded twice, and "%c0%af" is an overlong encoding of the slash, invalid in
  // UTF-8. The last entry names a permitted file through a backslash and must still be refused.
  const std::string tentatives[] = {
      "/../secret.txt",
      "/%2e%2e/secret.txt",
      "/%2E%2E%2Fsecret.txt",
      "/..%2fsecret.txt",
      "/sous/..%2F..%2Fsecret.txt",
      "/..\\secret.txt",
      "/..%5Csecret.txt",
      "/%5C..%5Csecret.txt",
      "//../secret.txt",
      "/./../secret.txt",
      "/.%2e/secret.txt",
      "/%252e%252e/secret.txt",
      "/" + absolu,
      "/%2F" + absolu.substr(1),
      "/..",
      "/%00/../secret.txt",
      "/../secret.txt%00.png",
      "/sous/../../secret.txt",
      "/../dist-voisin/secret.txt",
      "/%2e%2e%2fdist-voisin%2fsecret.txt",
      "/..%c0%afsecret.txt",
      // Windows forms: drive letters, roots, UNC and device prefixes, alternate streams.
      "/C:/windows/win.ini",
      "/C:%2fwindows%2fwin.ini",
      "/c:%5Cwindows%5Cwin.ini",
      "/C:win.ini",
      "/%5Cwindows%5Cwin.ini",
      "/%5C%5C127.0.0.1%5Cc$%5Cwindows%5Cwin.ini",
      "/\\\\127.0.0.1\\c$\\windows\\win.ini",
      "/%5C%5C%3F%5CC:%5Cwindows%5Cwin.ini",
      "/sous/fichier.txt:secret",
      "/sous%5Cfichier.txt",
  };
  // A refused path must give 404 and not the index page that unknown routes receive. The marker is
  // searched for separately, so a leak is reported whatever the status code.
  for (const std::string& cible : tentatives) {
    const auto reponse = serveur.get(cible);
    EXPECT_EQ(reponse.corps.find("MARQUE-SECRETE"), std::string::npos) << cible;
    EXPECT_EQ(reponse.code, 404) << cible;
  }
}
