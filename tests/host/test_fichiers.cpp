// Saving files into Documents and opening them or WhatsApp links, against
// real files in a temporary home and a stand-in for xdg-open.
#include "host/commandes/base64.hpp"
#include "host/commandes/fichier_local.hpp"
#include "host/commandes/url_externe.hpp"
#include "host/plateforme/dossiers.hpp"
#include "host/pont/nettoyer_nom.hpp"

#include "outils_essai.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using essai::erreur_de;
using veldor::commandes::decoder_base64;
using veldor::pont::json;
using veldor::pont::nettoyer_nom;

namespace {

// Sets or removes environment variables for one test, then puts them back.
class Environnement {
 public:
  ~Environnement() {
    for (const auto& [nom, valeur] : anciennes_) {
      if (valeur) {
        ::setenv(nom.c_str(), valeur->c_str(), 1);
      } else {
        ::unsetenv(nom.c_str());
      }
    }
  }
  void definir(const std::string& nom, const std::optional<std::string>& valeur) {
    if (!anciennes_.contains(nom)) {
      const char* ancienne = std::getenv(nom.c_str());
      anciennes_[nom] = ancienne ? std::optional<std::string>(ancienne) : std::nullopt;
    }
    if (valeur) {
      ::setenv(nom.c_str(), valeur->c_str(), 1);
    } else {
      ::unsetenv(nom.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> anciennes_;
};

struct MaisonTemporaire : ::testing::Test {
  void SetUp() override {
    std::random_device alea;
    racine = fs::temp_directory_path() / ("veldor-maison-" + std::to_string(alea()) + std::to_string(alea()));
    fs::create_directories(racine / "maison");
    env.definir("HOME", (racine / "maison").string());
    env.definir("USERPROFILE", std::nullopt);
    env.definir("LOCALAPPDATA", std::nullopt);
  }
  void TearDown() override { fs::remove_all(racine); }

  fs::path documents() const { return racine / "maison" / "Documents"; }

  // A stand-in for xdg-open on PATH: each call appends its arguments, one per
  // line between brackets, after a line with their count.
  fs::path installer_ouvreur() {
    const fs::path dossier = racine / "bin";
    fs::create_directories(dossier);
    const fs::path script = dossier / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> \""
                          << (racine / "appels.txt").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    env.definir("PATH", dossier.string());
    return racine / "appels.txt";
  }

  // Waits (without any timing assertion) until the stand-in has written `lignes` lines.
  std::string attendre_appels(const fs::path& journal, std::size_t lignes) {
    for (int essai = 0; essai < 500; ++essai) {
      const std::string contenu = essai::lire_fichier(journal);
      if (static_cast<std::size_t>(std::count(contenu.begin(), contenu.end(), '\n')) >= lignes) return contenu;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return essai::lire_fichier(journal);
  }

  fs::path racine;
  Environnement env;
};

// Children of this process left as zombies (exited but never waited for).
int enfants_zombies() {
  int zombies = 0;
  const std::string parent = std::to_string(::getpid());
  for (const auto& entree : fs::directory_iterator("/proc")) {
    std::ifstream flux(entree.path() / "stat");
    std::string ligne;
    if (!std::getline(flux, ligne)) continue;
    const auto fin_nom = ligne.rfind(')');
    if (fin_nom == std::string::npos) continue;
    std::istringstream champs(ligne.substr(fin_nom + 2));
    std::string etat, ppid;
    champs >> etat >> ppid;
    if (etat == "Z" && ppid == parent) ++zombies;
  }
  return zombies;
}

}  // namespace

TEST(NettoyerNom, CasDeLaRegle) {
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
  std::string octets(300, '\0');
  std::mt19937 alea(7);
  for (char& c : octets) c = static_cast<char>(alea() & 0xFF);
  // Reference encoding of the same bytes, then the same text cut every 76 characters.
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string texte;
  for (std::size_t i = 0; i < octets.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(octets[i]) << 16) |
                       (static_cast<unsigned char>(octets[i + 1]) << 8) | static_cast<unsigned char>(octets[i + 2]);
    for (int decalage : {18, 12, 6, 0}) texte += alphabet[(v >> decalage) & 63];
  }
  std::string coupe;
  for (std::size_t i = 0; i < texte.size(); i += 76) coupe += texte.substr(i, 76) + "\r\n";
  EXPECT_EQ(decoder_base64(texte), octets);
  EXPECT_EQ(decoder_base64(coupe), octets);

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

TEST(Dossiers, DocumentsSelonLEnvironnement) {
  Environnement env;
  env.definir("USERPROFILE", "/profil");
  env.definir("HOME", "/maison");
  env.definir("LOCALAPPDATA", "/local");
  EXPECT_EQ(veldor::plateforme::dossier_documents(), fs::path("/profil/Documents"));
  env.definir("USERPROFILE", std::nullopt);
  EXPECT_EQ(veldor::plateforme::dossier_documents(), fs::path("/maison/Documents"));
  env.definir("HOME", "");
  EXPECT_EQ(veldor::plateforme::dossier_documents(), fs::path("/local"));
  env.definir("LOCALAPPDATA", std::nullopt);
  EXPECT_EQ(veldor::plateforme::dossier_documents(), fs::temp_directory_path());
}

TEST_F(MaisonTemporaire, EnregistrerRemplaceLeFichierDuMemeNom) {
  const auto premier = veldor::commandes::enregistrer_fichier_local("VELDOR Orvanel Pro", "Liste élèves.pdf",
                                                                    "JVBERi0xLjQK\r\nJcOkw7w=", false);
  ASSERT_TRUE(std::holds_alternative<json>(premier)) << erreur_de(premier);
  const fs::path attendu = documents() / "VELDOR Orvanel Pro" / "Liste _l_ves.pdf";
  EXPECT_EQ(std::get<json>(premier), attendu.string());
  EXPECT_EQ(essai::lire_fichier(attendu), "%PDF-1.4\n%\xC3\xA4\xC3\xBC");

  const auto second =
      veldor::commandes::enregistrer_fichier_local("VELDOR Orvanel Pro", "Liste élèves.pdf", "QUJD", false);
  EXPECT_EQ(std::get<json>(second), attendu.string());
  EXPECT_EQ(essai::lire_fichier(attendu), "ABC");
  EXPECT_EQ(std::distance(fs::directory_iterator(attendu.parent_path()), fs::directory_iterator()), 1);

  const auto defauts = veldor::commandes::enregistrer_fichier_local("..", "../../x", "", false);
  EXPECT_EQ(std::get<json>(defauts), (documents() / "VELDOR" / "document-veldor.pdf").string());
}

TEST_F(MaisonTemporaire, EchecsSansRienLaisserOuAvecLeurMessage) {
  EXPECT_EQ(erreur_de(veldor::commandes::enregistrer_fichier_local("VELDOR", "a.pdf", "QUJD-", false)),
            "Caractère base64 invalide");
  EXPECT_FALSE(fs::exists(documents()));

  fs::create_directories(documents() / "VELDOR" / "dossier.pdf");
  EXPECT_EQ(erreur_de(veldor::commandes::enregistrer_fichier_local("VELDOR", "dossier.pdf", "QUJD", false)),
            "Écriture fichier impossible : Is a directory");

  std::ofstream(documents() / "fichier") << "x";
  EXPECT_EQ(erreur_de(veldor::commandes::enregistrer_fichier_local("fichier", "a.pdf", "QUJD", false)),
            "Création dossier impossible : Not a directory");
}

TEST_F(MaisonTemporaire, DocumentsImpossiblesAEcrireRienDeDemiEcrit) {
  // Files may not grow past 1000 bytes in this process for a moment (as
  // root, a full disk is the way a write fails): a 4,000-byte save fails
  // with its message, and an earlier file of the same name stays whole.
  const fs::path dossier = documents() / "VELDOR Orvanel Pro";
  fs::create_directories(dossier);
  std::ofstream(dossier / "liste.csv") << "ancien contenu";
  const std::string base64_4000(5336, 'Q');  // 4002 bytes once decoded
  rlimit avant{};
  ::getrlimit(RLIMIT_FSIZE, &avant);
  const auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
  rlimit reduite = avant;
  reduite.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &reduite), 0);
  const auto resultat = veldor::commandes::enregistrer_fichier_local("VELDOR Orvanel Pro", "liste.csv", base64_4000, false);
  ::setrlimit(RLIMIT_FSIZE, &avant);
  std::signal(SIGXFSZ, signal_avant);

  EXPECT_EQ(erreur_de(resultat), "Écriture fichier impossible : File too large");
  EXPECT_EQ(essai::lire_fichier(dossier / "liste.csv"), "ancien contenu");
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 1);
}

TEST_F(MaisonTemporaire, LiensWhatsAppSeulsEtSansInterpreteur) {
  const fs::path journal = installer_ouvreur();
  const std::string refus = "Lien refusé : seuls les liens WhatsApp (https://wa.me/) peuvent être ouverts.";
  for (const std::string url : {"HTTPS://WA.ME/33612345678", "http://wa.me/33612345678", "https://wa.me",
                                "https://wa.me.exemple.org/33", "https://api.whatsapp.com/send?phone=33",
                                "javascript:alert(1)", "", " https://wa.me/33", "file:///etc/passwd"}) {
    EXPECT_EQ(erreur_de(veldor::commandes::ouvrir_url_externe(url)), refus) << url;
  }
  const std::string piege = (racine / "PIRATE").string();
  const std::string lien = "https://wa.me/33612345678?text=Bonjour%20;touch " + piege + ";$(touch " + piege +
                           ")`touch " + piege + "` 'x' \"y\"";
  const auto resultat = veldor::commandes::ouvrir_url_externe(lien);
  ASSERT_TRUE(std::holds_alternative<json>(resultat)) << erreur_de(resultat);
  EXPECT_TRUE(std::get<json>(resultat).is_null());
  // One call only (the refused links started nothing), with the link as its one argument.
  EXPECT_EQ(attendre_appels(journal, 2), "1\n[" + lien + "]\n");
  EXPECT_FALSE(fs::exists(piege));
}

TEST_F(MaisonTemporaire, OuvrirApresEnregistrementEtOuvreurAbsent) {
  const fs::path journal = installer_ouvreur();
  const auto chemin =
      veldor::commandes::enregistrer_fichier_local("VELDOR Orvanel Pro", "fiche $(id).pdf", "QUJD", true);
  ASSERT_TRUE(std::holds_alternative<json>(chemin)) << erreur_de(chemin);
  EXPECT_EQ(attendre_appels(journal, 2), "1\n[" + std::get<json>(chemin).get<std::string>() + "]\n");
  for (int essai = 0; essai < 250 && enfants_zombies() > 0; ++essai) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(enfants_zombies(), 0);

  env.definir("PATH", (racine / "vide").string());
  EXPECT_EQ(erreur_de(veldor::commandes::ouvrir_url_externe("https://wa.me/33612345678")),
            "Ouverture externe impossible : No such file or directory");
  // The file is saved all the same when it cannot be opened.
  EXPECT_TRUE(std::holds_alternative<json>(
      veldor::commandes::enregistrer_fichier_local("VELDOR Orvanel Pro", "b.pdf", "QUJD", true)));
  EXPECT_EQ(essai::lire_fichier(documents() / "VELDOR Orvanel Pro" / "b.pdf"), "ABC");
}
