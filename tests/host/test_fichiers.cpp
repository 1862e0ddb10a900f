// Saving files into Documents: names cleaned, contents decoded, real files
// written under a temporary profile whose folder name has accented letters.
#include "host/commandes/base64.hpp"
#include "host/commandes/fichier_local.hpp"
#include "socle/pont/nettoyer_nom.hpp"

#include "maison_essai.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

namespace fs = std::filesystem;
using essai::erreur_de;
using essai::MaisonTemporaire;
using essai::texte_utf8;
using veldor::commandes::decoder_base64;
using veldor::pont::json;
using veldor::pont::nettoyer_nom;

TEST(NettoyerNom, CasDeLaRegle) {
  // One underscore stands for one character, not one UTF-8 byte: é takes two bytes yet gives a
  // single one. Spaces and dots at both ends go together, so " .x" gives "x", while a leading tab
  // becomes an underscore. Two dots left inside the name, as in "a..b.pdf", discard it whole in
  // favour of the default.
  const std::pair<std::string, std::string> cas[] = {
      {"../../rapport.pdf", "document-veldor.pdf"},
      {"élève.pdf", "_l_ve.pdf"},
      {"日本.pdf", "__.pdf"},
      {"...", "document-veldor.pdf"},
      {"..rapport.pdf..", "rapport.pdf"},
      {"  Liste des voeux.pdf  ", "Liste des voeux.pdf"},
      {"", "document-veldor.pdf"},
      {"a/b\\c:d*e?.csv", "a_b_c_d_e_.csv"},
      {"a..b.pdf", "document-veldor.pdf"},
      {" .x", "x"},
      {"\tnom\n.pdf", "_nom_.pdf"},
      {"VELDOR Orvanel Pro", "VELDOR Orvanel Pro"},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(nettoyer_nom(texte, "document-veldor.pdf"), attendu) << texte;
}

TEST(DecoderBase64, LectureTolerante) {
  // 300 is a multiple of 3, so the encoder below can read i + 1 and i + 2 without a bound check
  // and needs no padding: 400 characters come out.
  std::string octets(300, '\0');
  // The fixed seed gives the same bytes on each run, so a failure can be reproduced.
  std::mt19937 alea(7);
  for (char& c : octets) c = static_cast<char>(alea() & 0xFF);
  // Reference encoding of the same bytes, then the same text cut every 76 characters.
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string texte;
  for (std::size_t i = 0; i < octets.size(); i += 3) {
    // Three bytes make 24 bits, cut from the top into four groups of 6. "ABC" is 0x414243, which
    // gives 16, 20, 9 and 3, hence "QUJD". The casts keep bytes above 0x7F from being
    // sign-extended over their neighbours.
    const unsigned v = (static_cast<unsigned char>(octets[i]) << 16) |
                       (static_cast<unsigned char>(octets[i + 1]) << 8) | static_cast<unsigned char>(octets[i + 2]);
    for (int decalage : {18, 12, 6, 0}) texte += alphabet[(v >> decalage) & 63];
  }
  std::string coupe;
  // The 400 characters become five lines of 76 and one of 20, each ended by CRLF, the last
  // included.
  for (std::size_t i = 0; i < texte.size(); i += 76) coupe += texte.substr(i, 76) + "\r\n";
  EXPECT_EQ(decoder_base64(texte), octets);
  EXPECT_EQ(decoder_base64(coupe), octets);

  // Decoding stops at the first "=", so what follows it is ignored and a leading one gives an
  // empty result. Padding may be missing: "SGVsbA" holds 36 bits, which make 4 bytes with 4 bits
  // dropped, and "S" holds too few for one byte. Tab, form feed and space are skipped, but a
  // vertical tab is refused.
  const std::pair<std::string, std::optional<std::string>> cas[] = {
      {"SGVsbG8=", "Hello"},
      {"SGVsbG8", "Hello"},
      {"SGVsbG8=!!! pas du base64 -_", "Hello"},
      {"SGVs\tbG8 \f=", "Hello"},
      {"SGVsbA", "Hell"},
      {"S", ""},
      {"", ""},
      {"SGV-bG8", std::nullopt},
      {"SGV_bG8", std::nullopt},
      {"SGVsbG8*", std::nullopt},
      {"SGVsbG8\v", std::nullopt},
      {"=SGVsbG8", ""},
  };
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(decoder_base64(entree), attendu) << entree;
}

TEST_F(MaisonTemporaire, EnregistrerRemplaceLeFichierDuMemeNom) {
  const auto premier = veldor::commandes::enregistrer_fichier_local("VELDOR Orvanel Pro", "Liste élèves.pdf",
                                                                    "JVBERi0xLjQK\r\nJcOkw7w=", false);
  ASSERT_TRUE(std::holds_alternative<json>(premier)) << erreur_de(premier);
  const fs::path attendu = documents() / "VELDOR Orvanel Pro" / "Liste _l_ves.pdf";
  EXPECT_EQ(std::get<json>(premier), texte_utf8(attendu));
  EXPECT_EQ(essai::lire_fichier(attendu), "%PDF-1.4\n%\xC3\xA4\xC3\xBC");

  const auto second =
      veldor::commandes::enregistrer_fichier_local("VELDOR Orvanel Pro", "Liste élèves.pdf", "QUJD", false);
  EXPECT_EQ(std::get<json>(second), texte_utf8(attendu));
  EXPECT_EQ(essai::lire_fichier(attendu), "ABC");
  // A single entry in the folder shows that replacing left neither a second copy nor a temporary
  // file.
  EXPECT_EQ(std::distance(fs::directory_iterator(attendu.parent_path()), fs::directory_iterator()), 1);

  // Folder and file names each have their own default, and empty content is still saved rather
  // than refused.
  const auto defauts = veldor::commandes::enregistrer_fichier_local("..", "../../x", "", false);
  EXPECT_EQ(std::get<json>(defauts), texte_utf8(documents() / "VELDOR" / "document-veldor.pdf"));
}


TEST_F(MaisonTemporaire, UnGrosFichierArriveEnPlusieursPartiesEtNeRemplaceLAncienQuALaFin) {
  using namespace veldor::commandes;
  const fs::path cible = documents() / "VELDOR" / "sauvegarde.json";
  // This command takes base64 ("YW5jaWVu" is "ancien"), whereas the parts below are passed as
  // plain text.
  ASSERT_TRUE(std::holds_alternative<json>(enregistrer_fichier_local("VELDOR", "sauvegarde.json", "YW5jaWVu", false)));

  // A part that does not follow a first one is refused: nothing to add to.
  EXPECT_EQ(erreur_de(ajouter_fichier_local("VELDOR", "autre.json", "ABC", false)),
            "Écriture fichier impossible : le début du fichier manque.");
  // The result is the total received so far, in bytes: é counts for two, so the first part makes 5
  // and the second brings it to 10.
  EXPECT_EQ(std::get<json>(ajouter_fichier_local("VELDOR", "sauvegarde.json", "{\"é\"", true)), 5);
  EXPECT_EQ(std::get<json>(ajouter_fichier_local("VELDOR", "sauvegarde.json", ": 1}\n", false)), 10);
  // Until the end, the older file stays whole.
  EXPECT_EQ(essai::lire_fichier(cible), "ancien");
  EXPECT_EQ(std::get<json>(terminer_fichier_local("VELDOR", "sauvegarde.json", false)), texte_utf8(cible));
  EXPECT_EQ(essai::lire_fichier(cible), "{\"é\": 1}\n");
  EXPECT_EQ(erreur_de(terminer_fichier_local("VELDOR", "sauvegarde.json", false)),
            "Écriture fichier impossible : aucun contenu reçu.");

  // Given up half-way: the parts go, the file stays.
  ajouter_fichier_local("VELDOR", "sauvegarde.json", "XYZ", true);
  // The result tells whether there were parts to drop, so giving up twice is harmless and answers
  // false the second time.
  EXPECT_EQ(std::get<json>(abandonner_fichier_local("VELDOR", "sauvegarde.json")), true);
  EXPECT_EQ(std::get<json>(abandonner_fichier_local("VELDOR", "sauvegarde.json")), false);
  EXPECT_EQ(essai::lire_fichier(cible), "{\"é\": 1}\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(cible.parent_path()), fs::directory_iterator()), 1);
}
