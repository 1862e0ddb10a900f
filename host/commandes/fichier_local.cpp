#include "host/commandes/fichier_local.hpp"

#include "host/commandes/base64.hpp"
#include "socle/plateforme/dossiers.hpp"
#include "socle/plateforme/fichiers.hpp"
#include "socle/plateforme/ouverture.hpp"
#include "socle/pont/nettoyer_nom.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace veldor::commandes {

namespace {

std::string description(int erreur) { return std::error_code(erreur, std::generic_category()).message(); }

// The path as UTF-8 text on every system (Windows keeps it in UTF-16).
std::string texte_utf8(const std::filesystem::path& chemin) {
  const std::u8string texte = chemin.u8string();
  return std::string(texte.begin(), texte.end());
}

// Empty when the whole content reached the file.
std::string ecrire_fichier(const std::filesystem::path& chemin, const std::string& contenu) {
  std::FILE* fichier = plateforme::ouvrir_fichier(chemin, "wb");
  if (fichier == nullptr) return description(errno);
  const bool complet = std::fwrite(contenu.data(), 1, contenu.size(), fichier) == contenu.size();
  const int erreur_ecriture = errno;
  const bool ferme = std::fclose(fichier) == 0;
  if (!complet) return description(erreur_ecriture);
  if (!ferme) return description(errno);
  return {};
}

}  // namespace

pont::ResultatCommande enregistrer_fichier_local(std::string_view dossier_app, std::string_view nom_fichier,
                                                 std::string_view contenu_base64, bool ouvrir_apres) {
  const std::string dossier = pont::nettoyer_nom(dossier_app, "VELDOR");
  const std::string fichier = pont::nettoyer_nom(nom_fichier, "document-veldor.pdf");
  const auto contenu = decoder_base64(contenu_base64);
  if (!contenu) return pont::ErreurCommande{"Caractère base64 invalide"};

  const std::filesystem::path cible = plateforme::dossier_documents() / dossier;
  std::error_code erreur;
  std::filesystem::create_directories(cible, erreur);
  if (erreur) return pont::ErreurCommande{"Création dossier impossible : " + erreur.message()};

  // Written beside, then renamed over: a failed write (disk full, size
  // limit) leaves neither half a file nor a damaged older one.
  const std::filesystem::path chemin = cible / fichier;
  std::filesystem::path provisoire = chemin;
  provisoire += ".enregistrement";
  std::string echec = ecrire_fichier(provisoire, *contenu);
  if (echec.empty()) {
    std::filesystem::rename(provisoire, chemin, erreur);
    if (erreur) echec = erreur.message();
  }
  if (!echec.empty()) {
    std::filesystem::remove(provisoire, erreur);
    return pont::ErreurCommande{"Écriture fichier impossible : " + echec};
  }
  const std::string chemin_utf8 = texte_utf8(chemin);
  if (ouvrir_apres) plateforme::ouvrir_avec_shell(chemin_utf8);  // a missing opener does not undo the save
  return pont::json(chemin_utf8);
}

}  // namespace veldor::commandes
