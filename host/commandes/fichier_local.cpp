/*
 * Saves files in two stages: content goes to a provisional file next to the target, then a rename
 * puts it in place. A save in one call runs the same two stages as a save in parts, so both share
 * their checks and error texts. Nothing is kept in memory between calls; each one works out the
 * paths again from the two names, and the provisional file on disk is the only record of a save in
 * progress. Failures come back as ErreurCommande with the system's reason where there is one.
 */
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
#include <variant>

namespace veldor::commandes {

namespace {

std::string description(int erreur) { return std::error_code(erreur, std::generic_category()).message(); }

// The path as UTF-8 text on every system (Windows keeps it in UTF-16).
std::string texte_utf8(const std::filesystem::path& chemin) {
  const std::u8string texte = chemin.u8string();
  return std::string(texte.begin(), texte.end());
}

// Empty when the whole content reached the file.
std::string ecrire_fichier(const std::filesystem::path& chemin, std::string_view contenu, const char* mode) {
  std::FILE* fichier = plateforme::ouvrir_fichier(chemin, mode);
  if (fichier == nullptr) return description(errno);
  // A short count means that part of the content was not accepted.
  const bool complet = std::fwrite(contenu.data(), 1, contenu.size(), fichier) == contenu.size();
  // Kept now because fclose may change errno before the message is built.
  const int erreur_ecriture = errno;
  // fwrite may leave data in the buffer, so a full disk can show up only when closing flushes it;
  // ignoring this result would report a cut file as complete.
  const bool ferme = std::fclose(fichier) == 0;
  if (!complet) return description(erreur_ecriture);
  if (!ferme) return description(errno);
  return {};
}

struct Emplacement {
  std::filesystem::path dossier;
  std::filesystem::path chemin;
  std::filesystem::path provisoire;
};

// Both names go through nettoyer_nom before they join the path. Nothing is created here, so it can
// be called just to find where a file would be.
Emplacement emplacement(std::string_view dossier_app, std::string_view nom_fichier) {
  const std::filesystem::path dossier = plateforme::dossier_documents() / pont::nettoyer_nom(dossier_app, "VELDOR");
  const std::filesystem::path chemin = dossier / pont::nettoyer_nom(nom_fichier, "document-veldor.pdf");
  std::filesystem::path provisoire = chemin;
  // += extends the file name itself, where / would add a folder level: "a.pdf" becomes
  // "a.pdf.enregistrement". Staying in the target's folder lets the rename replace it without
  // copying.
  provisoire += ".enregistrement";
  return {dossier, chemin, provisoire};
}

// The written file takes the target's place; the path, or the reason it failed.
pont::ResultatCommande mettre_en_place(const Emplacement& lieu, bool ouvrir_apres) {
  std::error_code erreur;
  std::filesystem::rename(lieu.provisoire, lieu.chemin, erreur);
  if (erreur) {
    // The text is taken first because the remove below reuses the same error variable.
    const std::string echec = erreur.message();
    std::filesystem::remove(lieu.provisoire, erreur);
    return pont::ErreurCommande{"Écriture fichier impossible : " + echec};
  }
  const std::string chemin_utf8 = texte_utf8(lieu.chemin);
  if (ouvrir_apres) plateforme::ouvrir_avec_shell(chemin_utf8);  // a missing opener does not undo the save
  return pont::json(chemin_utf8);
}

}  // namespace

pont::ResultatCommande enregistrer_fichier_local(std::string_view dossier_app, std::string_view nom_fichier,
                                                 std::string_view contenu_base64, bool ouvrir_apres) {
  // Decoding happens first, so a bad content leaves no folder behind.
  const auto contenu = decoder_base64(contenu_base64);
  if (!contenu) return pont::ErreurCommande{"Caractère base64 invalide"};
  // Passing true empties any provisional file left by an earlier save. On success the byte count
  // is dropped, and the page gets the path from the last step.
  const auto envoi = ajouter_fichier_local(dossier_app, nom_fichier, *contenu, true);
  if (std::holds_alternative<pont::ErreurCommande>(envoi)) return envoi;
  return terminer_fichier_local(dossier_app, nom_fichier, ouvrir_apres);
}

pont::ResultatCommande ajouter_fichier_local(std::string_view dossier_app, std::string_view nom_fichier,
                                             std::string_view contenu, bool premier) {
  const Emplacement lieu = emplacement(dossier_app, nom_fichier);
  std::error_code erreur;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(lieu.dossier, erreur);
  if (erreur) return pont::ErreurCommande{"Création dossier impossible : " + erreur.message()};
  // Append mode would create the missing file and end up with a document without its beginning.
  if (!premier && !std::filesystem::exists(lieu.provisoire, erreur)) {
    return pont::ErreurCommande{"Écriture fichier impossible : le début du fichier manque."};
  }
  // Written beside, then renamed over: a failed write (disk full, size
  // limit) leaves neither half a file nor a damaged older one.
  const std::string echec = ecrire_fichier(lieu.provisoire, contenu, premier ? "wb" : "ab");
  if (!echec.empty()) {
    // The earlier parts go too, so after a failure the page has to start again with a first part.
    std::filesystem::remove(lieu.provisoire, erreur);
    return pont::ErreurCommande{"Écriture fichier impossible : " + echec};
  }
  // Counts all parts so far: 1,000 bytes then 500 answer 1000, then 1500.
  return pont::json(std::filesystem::file_size(lieu.provisoire, erreur));
}

pont::ResultatCommande terminer_fichier_local(std::string_view dossier_app, std::string_view nom_fichier, bool ouvrir_apres) {
  const Emplacement lieu = emplacement(dossier_app, nom_fichier);
  std::error_code erreur;
  // Reached when no part was sent, or when the save was already finished or abandoned.
  if (!std::filesystem::exists(lieu.provisoire, erreur)) {
    return pont::ErreurCommande{"Écriture fichier impossible : aucun contenu reçu."};
  }
  return mettre_en_place(lieu, ouvrir_apres);
}

pont::ResultatCommande abandonner_fichier_local(std::string_view dossier_app, std::string_view nom_fichier) {
  std::error_code erreur;
  // Finding nothing to remove answers false rather than an error.
  return pont::json(std::filesystem::remove(emplacement(dossier_app, nom_fichier).provisoire, erreur));
}

}  // namespace veldor::commandes
