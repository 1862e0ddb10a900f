// A guest that already holds the snapshot names it (If-None-Match) and gets a
// bodiless 304 until anything it would read changes.
#include "donnees_essai.hpp"

#include <functional>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

using namespace essai;

namespace {

// Builds the request by hand, so each test decides exactly which conditional headers are sent. An
// empty `etiquette` leaves If-None-Match out, as for a guest that holds no copy yet.
ReponseLue lire_snapshot(const ServeurEssai& serveur, const std::string& jeton, const std::string& etiquette,
                         bool gzip = false) {
  std::string entete = "GET /api/wifi/snapshot HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + jeton + "\r\n";
  if (!etiquette.empty()) entete += "If-None-Match: " + etiquette + "\r\n";
  if (gzip) entete += "Accept-Encoding: gzip\r\n";
  return envoyer_brut(serveur.port(), entete + "\r\n");
}

// Gives "" when the answer has no tag; callers that need one must check for it, since
// `lire_snapshot` would then send an unconditional request.
std::string etiquette_de(const ReponseLue& reponse) {
  const auto it = reponse.entetes.find("etag");
  return it == reponse.entetes.end() ? "" : it->second;
}

}  // namespace

TEST(EtiquetteSnapshot, InchangeEn304SansCorpsJusquAuChangementSuivant) {
  ServeurEssai serveur(snapshot_essai());
  const std::string gerard = connecter(serveur, "gerard");
  const auto premiere = lire_snapshot(serveur, gerard, "");
  ASSERT_EQ(premiere.code, 200);
  const std::string etiquette = etiquette_de(premiere);
  ASSERT_FALSE(etiquette.empty());

  // The header may hold a list, and a weak form (W/ before the quoted tag) matches as well.
  // Accepting gzip must not change the tag or give the empty answer an encoding.
  for (const auto& [nom, entete, gzip] : {std::tuple{"la même", etiquette, false},
                                          std::tuple{"la même, gzip accepté", etiquette, true},
                                          std::tuple{"parmi d'autres", "\"autre\", W/" + etiquette, false}}) {
    const auto inchange = lire_snapshot(serveur, gerard, entete, gzip);
    EXPECT_EQ(inchange.code, 304) << nom;
    EXPECT_EQ(inchange.corps, "") << nom;
    EXPECT_EQ(inchange.entetes.at("content-length"), "0") << nom;
    EXPECT_EQ(inchange.entetes.count("content-encoding"), 0u) << nom;
    EXPECT_EQ(etiquette_de(inchange), etiquette) << nom;
    // Measured on the whole answer, headers included: the saving would be lost if the 304 still
    // carried the tables.
    EXPECT_LT(inchange.brute.size(), 1024u) << nom;
  }
  EXPECT_EQ(lire_snapshot(serveur, gerard, "\"perimee\"").code, 200);
  // The tag is the current one, so only the unknown token can explain the 401: the session is
  // checked before the tag is compared.
  EXPECT_EQ(lire_snapshot(serveur, "jeton-inconnu", etiquette).code, 401);
}

TEST(EtiquetteSnapshot, ToutCeQueLInviteLiraitChangeLEtiquette) {
  ServeurEssai serveur(snapshot_essai());
  const std::string gerard = connecter(serveur, "gerard");
  const std::string olga = connecter(serveur, "olga");
  std::string etiquette = etiquette_de(lire_snapshot(serveur, gerard, ""));
  // Each step changes what Gérard would read; his old tag must then get the whole answer.
  const std::vector<std::pair<std::string, std::function<void()>>> etapes{
      {"une écriture d'un invité",
       [&] {
         // A failed ASSERT leaves this lambda only; the loop that calls it goes on to its own
         // checks.
         ASSERT_EQ(serveur.post("/api/wifi/mutate",
                                json{{"type", "upsert"}, {"table", "visas"}, {"op_uuid", "op-1"}, {"record", {{"id", "x1"}}}},
                                olga)
                       .code,
                   200);
       }},
      {"une poussée du Propriétaire", [&] { serveur.pousser(snapshot_essai()); }},
      {"le compte changé par la poussée",
       [&] {
         json snapshot = snapshot_essai();
         snapshot["comptes"][0]["nom_complet"] = "Gérard Nouveau";
         serveur.pousser(snapshot);
       }},
  };
  for (const auto& [nom, changer] : etapes) {
    changer();
    // Asks with the tag from before the step, so a 200 means that the change was noticed.
    const auto apres = lire_snapshot(serveur, gerard, etiquette);
    EXPECT_EQ(apres.code, 200) << nom;
    EXPECT_NE(etiquette_de(apres), etiquette) << nom;
    // The new tag becomes the one held, so each step is compared with the state left by the
    // previous one. The 304 that follows shows that the tag is stable while nothing changes.
    etiquette = etiquette_de(apres);
    EXPECT_EQ(lire_snapshot(serveur, gerard, etiquette).code, 304) << nom;
  }
  // Same copy, another account: its own tag.
  EXPECT_EQ(lire_snapshot(serveur, olga, etiquette).code, 200);
}

TEST(EtiquetteSnapshot, UnCompteChangeSansQueLaRevisionBougeChangeLEtiquette) {
  ServeurEssai serveur(snapshot_essai());
  const std::string olga = connecter(serveur, "olga");
  const auto avant = lire_snapshot(serveur, olga, "");
  {
    // As a first access does: the account changes, the revision stays.
    std::lock_guard verrou(serveur.runtime().verrou);
    // By reference, so that the server's own state is changed and not a copy.
    for (json& compte : serveur.runtime().etat.comptes) {
      if (compte["id"] == "c-olga") compte["premier_acces"] = true;
    }
  }
  const auto apres = lire_snapshot(serveur, olga, etiquette_de(avant));
  // ASSERT, because the lines below parse the body, and a 304 would have none.
  ASSERT_EQ(apres.code, 200);
  // Equal revisions show that the tag cannot be made from the revision alone: here the account is
  // all that differs.
  EXPECT_EQ(apres.corps_json()["revision"], avant.corps_json()["revision"]);
  EXPECT_EQ(apres.corps_json()["compte"]["premier_acces"], true);
}
