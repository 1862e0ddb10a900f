/*
 * Writes a text through a C stream that the platform layer opens, and builds replacement on top of
 * that: the text goes to a sibling .tmp file, which takes the final name once it has been written
 * and closed without error.
 */
#include "lan/fichier_prive.hpp"

#include "socle/plateforme/fichiers.hpp"

#include <cstdio>
#include <system_error>

namespace veldor::lan {

bool ecrire_fichier_prive(const std::filesystem::path& chemin, const char* mode, std::string_view texte,
                          Ecriture ecriture) {
  plateforme::creer_dossier_prive(chemin.parent_path());
  std::FILE* fichier = plateforme::ouvrir_fichier_prive(chemin, mode);
  if (fichier == nullptr) return false;
  const bool ecrit = std::fwrite(texte.data(), 1, texte.size(), fichier) == texte.size() &&
                     (ecriture == Ecriture::confiee_au_systeme || plateforme::ecrire_sur_disque(fichier));
  // fclose stands first so that the stream is closed even after a failed write; closing also
  // flushes, so its own failure counts.
  return std::fclose(fichier) == 0 && ecrit;
}

bool remplacer_fichier_prive(const std::filesystem::path& chemin, const std::string& texte, Ecriture ecriture) {
  auto provisoire = chemin;
  provisoire += ".tmp";
  if (!ecrire_fichier_prive(provisoire, "wb", texte, ecriture)) return false;
  std::error_code erreur;
  std::filesystem::rename(provisoire, chemin, erreur);
  return !erreur;
}

}  // namespace veldor::lan
