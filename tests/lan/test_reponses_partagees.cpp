// Answers many guests share: the snapshot made once per revision and the
// interface's files, both gzip-encoded for a client that asks for it.
#include "donnees_essai.hpp"
#include "lan/requete.hpp"
#include "lan/sessions.hpp"
#include "lan/snapshot.hpp"

#include <zlib.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace essai;

namespace {

// A whole gzip member, its CRC-32 and length checked by zlib.
std::string decompresser_gzip(const std::string& octets) {
  // Zeroing the structure also leaves the allocation functions null, which makes zlib use its
  // default ones.
  z_stream flux{};
  // 15 asks for the largest window, 32 KiB, and adding 16 accepts the gzip wrapper alone, so a
  // body sent in zlib or raw deflate form is rejected.
  if (inflateInit2(&flux, 16 + 15) != Z_OK) throw std::runtime_error("inflateInit2");
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(octets.data()));
  flux.avail_in = static_cast<uInt>(octets.size());
  std::string sortie;
  int etat = Z_OK;
  // Z_OK means there was progress and more may follow. A complete member ends on Z_STREAM_END, and
  // a truncated one on Z_BUF_ERROR once no progress is possible, so the loop ends in both cases.
  while (etat == Z_OK) {
    char morceau[65536];
    flux.next_out = reinterpret_cast<Bytef*>(morceau);
    flux.avail_out = sizeof morceau;
    etat = inflate(&flux, Z_NO_FLUSH);
    // zlib counts avail_out down as it fills the buffer, so the difference is the number of bytes
    // produced in this round.
    sortie.append(morceau, sizeof morceau - flux.avail_out);
  }
  // Bytes left after the end of the member would mean that the answer carries more than one gzip
  // stream, which is rejected below like a damaged one.
  const bool tout_lu = flux.avail_in == 0;
  inflateEnd(&flux);
  if (etat != Z_STREAM_END || !tout_lu) throw std::runtime_error("gzip invalide : " + std::to_string(etat));
  return sortie;
}

// An empty token or an empty list of encodings leaves its header out entirely, which is different
// from sending it with no value.
ReponseLue obtenir(std::uint16_t port, const std::string& cible, const std::string& jeton,
                   const std::string& encodages) {
  std::string entete = "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!jeton.empty()) entete += "Authorization: Bearer " + jeton + "\r\n";
  if (!encodages.empty()) entete += "Accept-Encoding: " + encodages + "\r\n";
  return envoyer_brut(port, entete + "\r\n");
}

// The id is derived from the table so that the two pieces of the snapshot can be told apart.
json piece_jointe(const std::string& table) {
  return json{{"id", "pj-" + table},       {"table", table},      {"id_fiche", "f-4-1"},
              {"nom_fichier", "reçu.pdf"}, {"type_media", "application/pdf"}, {"taille", 1234},
              {"ajoute_le", "2026-02-01T00:00:00.000Z"}, {"ajoute_par", "olga"}};
}

// Five module tables of 1,000 records with the kinds of values records hold.
json grand_snapshot() {
  json snapshot = snapshot_essai();
  // The position in this list is the first number in the ids: "f-4-7" is the eighth record of
  // "budget". The tests below address records by that rule.
  const char* tables[] = {"voeux_universites", "documents_diplomes", "tests_langue", "visa_garant", "budget"};
  for (int t = 0; t < 5; ++t) {
    json lignes = json::array();
    for (int i = 0; i < 1000; ++i) {
      // Each record mixes what a JSON writer may render differently: quotes, a backslash, a
      // control character, multi-byte text, negative integers, long fractions such as 1/7,
      // booleans and null. The version runs from 1 to 4 with the index, so record 7 has version 4,
      // as the write in the first test states.
      lignes.push_back(json{{"id", "f-" + std::to_string(t) + "-" + std::to_string(i)},
                            {"intitule", "Dossier n°" + std::to_string(i) + " — « Études » \"cité\" \\ é\u00e8\u4e2d"},
                            {"notes", "ligne 1\nligne 2\ttab \x01 fin"},
                            {"montant", i * 1250 - 3000},
                            {"taux", i / 7.0},
                            {"date_limite", "12/0" + std::to_string(1 + i % 9) + "/2026"},
                            {"pieces", json::array({"passeport", i % 2 == 0, nullptr})},
                            {"version_enregistrement", 1 + i % 4},
                            {"est_exemple", false}});
    }
    snapshot["tables"][tables[t]] = lignes;
  }
  for (int i = 0; i < 300; ++i) {
    snapshot["tombstones"].push_back(json{
        {"table", "budget"}, {"id", "ancien-" + std::to_string(i)}, {"deleted_at", "2026-02-01T00:00:00.000Z"}});
  }
  // Guests see the pieces of shared tables only.
  snapshot["pieces_jointes"] = {piece_jointe("budget"), piece_jointe("comptes")};
  snapshot["structure"]["mentions"] = "Siège : 3 rue de l'Épée, Lyon";
  json grand = compte("c-grand", "grand", "gestionnaire");
  grand["nom_complet"] = std::string(150'000, 'N');  // its answer's own part spans several stored blocks
  snapshot["comptes"].push_back(grand);
  return snapshot;
}

// The snapshot answer as one JSON tree written whole.
std::string snapshot_ecrit_entier(ServeurEssai& serveur, const std::string& compte_id) {
  // The lock covers the whole writing, since the tree copies several parts of the state that must
  // belong to the same revision. The account id must exist: the result of the lookup is
  // dereferenced without a check.
  std::lock_guard verrou(serveur.runtime().verrou);
  const lan::WifiState& etat = serveur.runtime().etat;
  return lan::json_compact(json{
      {"ok", true},
      {"pieces_jointes", json::array({piece_jointe("budget")})},
      {"revision", etat.revision},
      {"structure", etat.structure},
      {"compte", lan::vue_compte(*lan::compte_par_id(etat.comptes, compte_id))},
      {"tables", etat.tables},
      {"tombstones", etat.tombstones},
  });
}

}  // namespace

TEST(ReponsesPartagees, SnapshotOctetPourOctetCommeLArbreEntierAChaqueRevision) {
  ServeurEssai serveur(grand_snapshot());
  const std::string gerard = connecter(serveur, "gerard");
  const std::string olga = connecter(serveur, "olga");
  // Two accounts read the same revision, so the shared text must be joined to each one's own
  // "compte" part without mixing them. The expected text is built from the state after the answer,
  // which works because nothing changes the state in between.
  const auto verifier = [&](const std::string& etape) {
    for (const auto& [jeton, compte_id] : {std::pair{gerard, "c-gerard"}, std::pair{olga, "c-olga"}}) {
      const auto reponse = serveur.get("/api/wifi/snapshot", jeton);
      ASSERT_EQ(reponse.code, 200) << etape;
      const std::string attendu = snapshot_ecrit_entier(serveur, compte_id);
      // Compared whole without printing megabytes on a failure.
      EXPECT_TRUE(reponse.corps == attendu) << etape << " " << compte_id << " : " << reponse.corps.size() << " octets reçus, "
                                            << attendu.size() << " attendus";
      EXPECT_EQ(reponse.entetes.count("content-encoding"), 0u) << etape;
    }
  };
  verifier("premiere lecture");
  // Nothing has changed since the first reading, so this one checks the text kept from it.
  verifier("seconde lecture");
  ASSERT_EQ(serveur.post("/api/wifi/mutate",
                         json{{"type", "upsert"},
                              {"table", "budget"},
                              {"op_uuid", "op-1"},
                              {"record", {{"id", "f-4-7"}, {"montant", 99}}},
                              {"base_version", 4}},
                         gerard)
                .code,
            200);
  verifier("apres une ecriture");
  ASSERT_EQ(serveur.post("/api/wifi/mutate", json{{"type", "delete"}, {"table", "budget"}, {"op_uuid", "op-2"}, {"id", "f-4-8"}},
                         gerard)
                .code,
            200);
  verifier("apres une suppression");
  // The two guest changes above have not been confirmed by the owner, so they are applied again
  // over this push.
  json pousse = grand_snapshot();
  pousse["structure"]["nomOrganisme"] = "Autre nom";
  pousse["tables"]["budget"].push_back(json{{"id", "nouvelle"}});
  serveur.pousser(pousse);
  verifier("apres un nouveau snapshot");
  const auto lu = serveur.get("/api/wifi/snapshot", gerard).corps_json();
  EXPECT_EQ(lu["structure"]["nomOrganisme"], "Autre nom");
  // 1,000 records plus "nouvelle" minus the deleted "f-4-8" gives 1,000 again; the write to
  // "f-4-7" alters a record without adding one.
  EXPECT_EQ(lu["tables"]["budget"].size(), 1000u);  // the push, with the guest's deletion replayed
}

// Each table's text is kept between snapshots: after any kind of change, the
// answer must still be the whole tree written again.
TEST(ReponsesPartagees, TablesGardeesPuisReecritesSelonLeChangement) {
  ServeurEssai serveur(grand_snapshot());
  const std::string gerard = connecter(serveur, "gerard");
  // The operation's name doubles as the note, so each write really alters the table's text; a kept
  // text that had not been renewed would differ from the expected one.
  const auto ecrire = [&](const std::string& table, const std::string& id, const std::string& op) {
    ASSERT_EQ(serveur.post("/api/wifi/mutate",
                           json{{"type", "upsert"}, {"table", table}, {"op_uuid", op}, {"record", {{"id", id}, {"note", op}}}},
                           gerard)
                  .code,
              200);
  };
  const auto delta = [&](const json& tables) {
    // The delta is applied to the state directly, so the test takes the lock itself, and reads the
    // base revision under that same lock so that it cannot change before use.
    std::lock_guard verrou(serveur.runtime().verrou);
    lan::WifiState& etat = serveur.runtime().etat;
    ASSERT_TRUE(lan::appliquer_delta(etat, json{{"base", etat.revision_poussee}, {"tables", tables}}));
  };
  // The steps run in this order on one server and their effects add up. The first changes nothing
  // and fills what is kept; later ones touch one table, two tables before a single reading, or all
  // of them.
  const std::vector<std::pair<std::string, std::function<void()>>> etapes{
      {"rien", [] {}},
      {"une ecriture dans budget", [&] { ecrire("budget", "f-4-3", "op-a"); }},
      {"une ecriture dans une autre table", [&] { ecrire("tests_langue", "f-2-3", "op-b"); }},
      {"deux tables avant la lecture",
       [&] {
         ecrire("visa_garant", "nouvelle-v", "op-c");
         ecrire("voeux_universites", "f-0-0", "op-d");
       }},
      {"une suppression",
       [&] {
         ASSERT_EQ(serveur.post("/api/wifi/mutate",
                                json{{"type", "delete"}, {"table", "documents_diplomes"}, {"op_uuid", "op-e"}, {"id", "f-1-9"}},
                                gerard)
                       .code,
                   200);
       }},
      {"un delta du Proprietaire", [&] { delta(json{{"budget", {{"fiches", json::array({{{"id", "f-4-5"}, {"note", "delta"}}})}}}}); }},
      {"une ecriture apres le delta", [&] { ecrire("budget", "f-4-6", "op-f"); }},
      {"un lot tire et confirme", [&] { serveur.tirer(); }},
      {"une poussee entiere",
       [&] {
         // The batch was confirmed in the previous step, so the earlier guest writes are not
         // replayed over this push. One table is also a record shorter, which a text kept from
         // before would betray.
         json pousse = grand_snapshot();
         pousse["tables"]["tests_langue"].erase(0);
         serveur.pousser(pousse);
       }},
  };
  for (const auto& [nom, changer] : etapes) {
    changer();
    const auto reponse = serveur.get("/api/wifi/snapshot", gerard);
    ASSERT_EQ(reponse.code, 200) << nom;
    const std::string attendu = snapshot_ecrit_entier(serveur, "c-gerard");
    EXPECT_TRUE(reponse.corps == attendu) << nom << " : " << reponse.corps.size() << " octets reçus, " << attendu.size()
                                          << " attendus";
  }
}

TEST(ReponsesPartagees, GzipSeulementDemandeEtDecompresseAuxMemesOctets) {
  ServeurEssai serveur(grand_snapshot());
  const std::string gerard = connecter(serveur, "gerard");
  const std::string grand = connecter(serveur, "grand");
  std::string bundle;
  // The script is looked up by folder, extension and size, so the test does not depend on its
  // exact file name. If several match, the last one is used.
  for (const auto& entree : lan::SourcesStatiques{}.table->entrees()) {
    if (entree.chemin.starts_with("/assets/") && entree.chemin.ends_with(".js") && entree.taille > 100'000) {
      bundle = std::string(entree.chemin);
    }
  }
  ASSERT_FALSE(bundle.empty());
  struct Cas {
    std::string cible;
    std::string jeton;
  };
  // The cases mix an answer made for an account, one whose own part is very large, pages and
  // embedded files, so both sources of compressed bodies are exercised.
  const Cas cas[] = {
      {"/api/wifi/snapshot", gerard}, {"/api/wifi/snapshot", grand}, {"/", ""}, {"/rejoindre-equipe?invite=X", ""},
      {bundle, ""},                   {"/favicon.svg", ""},
  };
  for (int tour = 0; tour < 2; ++tour) {  // the second time from what the first one kept
    for (const Cas& c : cas) {
      // The answer without Accept-Encoding is the reference: the compressed ones must unpack to
      // exactly its bytes.
      const auto simple = obtenir(serveur.port(), c.cible, c.jeton, "");
      ASSERT_EQ(simple.code, 200) << c.cible;
      EXPECT_EQ(simple.entetes.count("content-encoding"), 0u) << c.cible;
      EXPECT_EQ(simple.entetes.at("content-length"), std::to_string(simple.corps.size())) << c.cible;
      // The second form checks that the name is matched whatever its case and that a weight below
      // 1 still accepts gzip, even with another encoding preferred.
      for (const std::string encodages : {"gzip, deflate, br", "br;q=1.0, GZIP;q=0.5"}) {
        const auto compresse = obtenir(serveur.port(), c.cible, c.jeton, encodages);
        ASSERT_EQ(compresse.code, 200) << c.cible;
        EXPECT_EQ(compresse.entetes.at("content-type"), simple.entetes.at("content-type")) << c.cible;
        ASSERT_EQ(compresse.entetes.count("content-encoding"), 1u) << c.cible << " " << encodages;
        EXPECT_EQ(compresse.entetes.at("content-encoding"), "gzip");
        // The length announced must be that of the compressed bytes; announcing the original size
        // would leave the client waiting for bytes that do not come.
        EXPECT_EQ(compresse.entetes.at("content-length"), std::to_string(compresse.corps.size())) << c.cible;
        EXPECT_LT(compresse.corps.size(), simple.corps.size()) << c.cible;
        EXPECT_TRUE(decompresser_gzip(compresse.corps) == simple.corps) << c.cible << " " << encodages;
      }
      // A weight of zero is a refusal although the name appears in the list. The body must then be
      // the plain one, even on the second round when a compressed copy may already be kept.
      const auto refuse = obtenir(serveur.port(), c.cible, c.jeton, "br, gzip;q=0");
      EXPECT_EQ(refuse.entetes.count("content-encoding"), 0u) << c.cible;
      EXPECT_TRUE(refuse.corps == simple.corps) << c.cible;
    }
  }
  // Small JSON answers and refusals go out as they are.
  EXPECT_EQ(obtenir(serveur.port(), "/api/wifi/info", "", "gzip").entetes.count("content-encoding"), 0u);
  const auto sans_session = obtenir(serveur.port(), "/api/wifi/snapshot", "", "gzip");
  EXPECT_EQ(sans_session.code, 401);
  EXPECT_EQ(sans_session.entetes.count("content-encoding"), 0u);
}

TEST(ReponsesPartagees, ListeAcceptEncoding) {
  // The name must match whole, ignoring case and the spaces around it, so "x-gzip" and "gzipped"
  // do not count. A zero weight refuses however it is written ("0", "0.0", "0.000"), and "*" is
  // not taken as a request for gzip.
  const std::pair<const char*, bool> cas[] = {
      {"gzip", true},           {"GZip", true},          {"gzip, deflate, br", true}, {"br , gzip ;q=0.8", true},
      {"deflate,gzip;q=1", true}, {"gzip;q=0", false},   {"gzip; q=0.000", false},    {"gzip;Q=0.0", false},
      {"br", false},            {"identity", false},     {"x-gzip", false},           {"*", false},
      {"", false},              {"gzipped", false},
  };
  for (const auto& [valeur, attendu] : cas) EXPECT_EQ(lan::accepte_gzip(valeur), attendu) << valeur;
}
