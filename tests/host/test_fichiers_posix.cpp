// Linux side of the folders and of opening files and links: the environment
// with HOME, the system's error texts, and a stand-in for xdg-open on PATH.
#include "host/commandes/fichier_local.hpp"
#include "host/commandes/url_externe.hpp"
#include "socle/plateforme/dossiers.hpp"

#include "maison_essai.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using essai::erreur_de;
using veldor::pont::json;

namespace {

struct MaisonLinux : essai::MaisonTemporaire {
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

TEST(Dossiers, DocumentsSelonLEnvironnement) {
  essai::Environnement env;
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

TEST_F(MaisonLinux, EchecsSansRienLaisserOuAvecLeurMessage) {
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

TEST_F(MaisonLinux, DocumentsImpossiblesAEcrireRienDeDemiEcrit) {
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

TEST_F(MaisonLinux, LiensWhatsAppSeulsEtSansInterpreteur) {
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

TEST_F(MaisonLinux, OuvrirApresEnregistrementEtOuvreurAbsent) {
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
