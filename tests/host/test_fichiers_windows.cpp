// Windows side of the folders and of opening files and links: USERPROFILE
// and LOCALAPPDATA read in UTF-16, files under accented folder names, and
// ShellExecuteW reaching a stand-in default program registered for the test.
#include "host/commandes/fichier_local.hpp"
#include "host/commandes/url_externe.hpp"
#include "socle/plateforme/dossiers.hpp"
#include "socle/plateforme/ouverture.hpp"
#include "socle/plateforme/texte_windows.hpp"

#include "maison_essai.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using essai::erreur_de;
using essai::texte_utf8;
using veldor::pont::json;

namespace {

// The call returns the number of characters copied, without the terminator. Shrinking the string
// to that length keeps trailing nulls out of the path, which would otherwise spoil parent_path()
// and the comparisons built on it.
fs::path executable_courant() {
  std::wstring chemin(MAX_PATH, L'\0');
  chemin.resize(::GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size())));
  return chemin;
}

// Under Wine the registry is a throwaway prefix's; on a real desktop the
// user's own choice of browser would win over the test's.
bool sous_wine() {
  // Only Wine's ntdll exports this function. The module is loaded in every Windows process, so its
  // handle can be looked up without loading or releasing anything.
  return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Wine's HKEY_CLASSES_ROOT reads only the machine's classes, Windows the
// user's first.
HKEY racine_des_classes() { return sous_wine() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// Writes the default value of a key under Software\Classes, creating the key if needed. The size
// given to the registry is in bytes and counts the terminator. The function returns void because
// ASSERT_EQ can only be used in such a function.
void ecrire_valeur(const std::wstring& cle, const std::wstring& valeur) {
  HKEY h = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(racine_des_classes(), (L"Software\\Classes\\" + cle).c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(valeur.c_str()),
                   static_cast<DWORD>((valeur.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(h);
}

// Makes `programme` the default program of `classe` (a file extension or a
// link scheme) until the end of the test.
class Association {
 public:
  Association(std::wstring classe, const fs::path& programme) : classe_(std::move(classe)) {
    // The quotes around %1 keep a path with spaces in one argument, which the tests check through
    // the argument count in the log.
    const std::wstring commande = L"\"" + programme.wstring() + L"\" \"%1\"";
    // An extension takes two steps: its key names a document class, and that class holds the
    // command. A link scheme holds the command directly under its own key.
    if (classe_.starts_with(L".")) {
      ecrire_valeur(classe_, L"VeldorEssai.Document");
      ecrire_valeur(L"VeldorEssai.Document\\shell\\open\\command", commande);
    } else {
      ecrire_valeur(classe_ + L"\\shell\\open\\command", commande);
    }
  }
  ~Association() {
    ::RegDeleteTreeW(racine_des_classes(), (L"Software\\Classes\\" + classe_).c_str());
    ::RegDeleteTreeW(racine_des_classes(), L"Software\\Classes\\VeldorEssai.Document");
  }
  // A copy would delete the same registry keys a second time, and the first one destroyed would
  // end the association while the other still relied on it.
  Association(const Association&) = delete;
  Association& operator=(const Association&) = delete;

 private:
  std::wstring classe_;
};

struct MaisonWindows : essai::MaisonTemporaire {
  void SetUp() override {
    essai::MaisonTemporaire::SetUp();
    // The opened program inherits this process's environment, so the variable tells it where to
    // write its log without adding an argument that would upset the count.
    env.definir("VELDOR_JOURNAL_OUVREUR", texte_utf8(journal()));
  }
  fs::path journal() const { return racine / "appels.txt"; }
  fs::path ouvreur() const { return executable_courant().parent_path() / OUVREUR_ESSAI; }
};

}  // namespace

TEST(DossiersWindows, ProfilEtDonneesLocalesLusEnUtf16) {
  essai::Environnement env;
  // Values are given in UTF-8 here, while the expected paths use u8 literals: a plain narrow
  // string turned into a path on Windows would be read in the active code page and lose the
  // accents.
  env.definir("USERPROFILE", "C:\\Users\\Élève Vœux 日本");
  env.definir("HOME", "C:\\ailleurs");
  env.definir("LOCALAPPDATA", "C:\\Users\\Élève Vœux 日本\\AppData\\Local");
  EXPECT_EQ(veldor::plateforme::dossier_documents(), fs::path(u8"C:\\Users\\Élève Vœux 日本\\Documents"));
  EXPECT_EQ(veldor::plateforme::dossier_donnees_locales(), fs::path(u8"C:\\Users\\Élève Vœux 日本\\AppData\\Local"));
  EXPECT_EQ(veldor::plateforme::dossier_donnees_web(),
            fs::path(u8"C:\\Users\\Élève Vœux 日本\\AppData\\Local\\VELDOR\\com.veldor.orvanel"));
  // HOME means nothing to Windows: without USERPROFILE, LOCALAPPDATA, then the temporary folder.
  env.definir("USERPROFILE", std::nullopt);
  // LOCALAPPDATA is used as it stands, with no Documents folder added below it as there is for
  // USERPROFILE.
  EXPECT_EQ(veldor::plateforme::dossier_documents(), fs::path(u8"C:\\Users\\Élève Vœux 日本\\AppData\\Local"));
  env.definir("LOCALAPPDATA", std::nullopt);
  EXPECT_EQ(veldor::plateforme::dossier_documents(), fs::temp_directory_path());
  // Unlike the documents folder, local data has no fallback: the caller gets an empty optional and
  // must handle it.
  EXPECT_FALSE(veldor::plateforme::dossier_donnees_locales().has_value());
}

TEST_F(MaisonWindows, EchecsSansRienLaisserOuAvecLeurMessage) {
  EXPECT_EQ(erreur_de(veldor::commandes::enregistrer_fichier_local("VELDOR", "a.pdf", "QUJD-", false)),
            "Caractère base64 invalide");
  // The refused "-" is found before any folder is created, so bad content leaves nothing on disk.
  EXPECT_FALSE(fs::exists(documents()));

  // A folder already bears the name of the file to save, so the final replacement has to fail.
  fs::create_directories(documents() / "VELDOR" / "dossier.pdf");
  EXPECT_EQ(erreur_de(veldor::commandes::enregistrer_fichier_local("VELDOR", "dossier.pdf", "QUJD", false)),
            "Écriture fichier impossible : Is a directory");
  // The file written beside for the renaming is gone again.
  EXPECT_EQ(std::distance(fs::directory_iterator(documents() / "VELDOR"), fs::directory_iterator()), 1);

  std::ofstream(documents() / "fichier") << "x";
  const std::string creation = erreur_de(veldor::commandes::enregistrer_fichier_local("fichier", "a.pdf", "QUJD", false));
  // The system's own text can vary with its language, so only the prefix is compared exactly. The
  // size check then requires some text after it.
  EXPECT_TRUE(creation.starts_with("Création dossier impossible : ")) << creation;
  EXPECT_GT(creation.size(), std::string("Création dossier impossible : ").size()) << creation;
}

TEST_F(MaisonWindows, OuvrirApresEnregistrementDonneLeCheminEntierAuProgrammeParDefaut) {
  // The extension belongs to the test, so no program of the user is displaced. The object must
  // outlive the wait for the log, as its destructor removes the registration.
  const Association association(L".veldoressai", ouvreur());
  const auto chemin =
      veldor::commandes::enregistrer_fichier_local("VELDOR Orvanel Pro", "fiche élève.veldoressai", "QUJD", true);
  ASSERT_TRUE(std::holds_alternative<json>(chemin)) << erreur_de(chemin);
  // Only the file name is cleaned: accents in the profile folder above it are kept.
  const fs::path attendu = documents() / "VELDOR Orvanel Pro" / "fiche _l_ve.veldoressai";
  EXPECT_EQ(std::get<json>(chemin), texte_utf8(attendu));
  EXPECT_EQ(essai::lire_fichier(attendu), "ABC");
  // One argument, accents and spaces of the profile folder intact.
  EXPECT_EQ(attendre_appels(journal(), 2), "1\n[" + texte_utf8(attendu) + "]\n");
}

TEST_F(MaisonWindows, FichierSansProgrammeOuIntrouvable) {
  // An empty optional is turned into an empty text, so the check passes only when a real message
  // comes back.
  EXPECT_FALSE(veldor::plateforme::ouvrir_avec_shell(texte_utf8(racine / "absent.veldoressai")).value_or("").empty());
  // The file is saved all the same when nothing can open it.
  const auto chemin =
      veldor::commandes::enregistrer_fichier_local("VELDOR Orvanel Pro", "b.veldorinconnu", "QUJD", true);
  ASSERT_TRUE(std::holds_alternative<json>(chemin)) << erreur_de(chemin);
  EXPECT_EQ(essai::lire_fichier(documents() / "VELDOR Orvanel Pro" / "b.veldorinconnu"), "ABC");
}

TEST_F(MaisonWindows, LiensWhatsAppSeulsEtSansInterpreteur) {
  // Association deletes the whole https key at the end instead of restoring it, which a real
  // profile could not afford.
  if (!sous_wine()) GTEST_SKIP() << "remplace le programme des liens https : seulement dans un préfixe Wine jetable";
  const Association association(L"https", ouvreur());
  const std::string refus = "Lien refusé : seuls les liens WhatsApp (https://wa.me/) peuvent être ouverts.";
  for (const std::string url : {"HTTPS://WA.ME/33612345678", "http://wa.me/33612345678", "https://wa.me",
                                "https://wa.me.exemple.org/33", "file:///C:/Windows/System32/calc.exe", ""}) {
    EXPECT_EQ(erreur_de(veldor::commandes::ouvrir_url_externe(url)), refus) << url;
  }
  // What cmd would run after "&" or "|" stays part of the link.
  const fs::path piege = racine / "PIRATE";
  // The ending also holds "^" and %PATH%, which cmd would take as an escape and a variable. The
  // log must show them letter for letter.
  const std::string lien = "https://wa.me/33612345678?text=Bonjour%20%C3%A9l%C3%A8ve&echo x>" + texte_utf8(piege) +
                           "|echo x>" + texte_utf8(piege) + "^&%PATH%";
  const auto resultat = veldor::commandes::ouvrir_url_externe(lien);
  ASSERT_TRUE(std::holds_alternative<json>(resultat)) << erreur_de(resultat);
  EXPECT_TRUE(std::get<json>(resultat).is_null());
  EXPECT_EQ(attendre_appels(journal(), 2), "1\n[" + lien + "]\n");
  EXPECT_FALSE(fs::exists(piege));
}

TEST_F(MaisonWindows, LienQuiNePeutEtreOuvert) {
  if (!sous_wine()) GTEST_SKIP() << "remplace le programme des liens https : seulement dans un préfixe Wine jetable";
  // The scheme is registered but its program does not exist, so the link passes the WhatsApp rule
  // and the failure comes from the launch itself.
  const Association association(L"https", racine / "absent.exe");
  const std::string erreur = erreur_de(veldor::commandes::ouvrir_url_externe("https://wa.me/33612345678"));
  EXPECT_TRUE(erreur.starts_with("Ouverture externe impossible : ")) << erreur;
  EXPECT_GT(erreur.size(), std::string("Ouverture externe impossible : ").size()) << erreur;
}
