/*
 * Opens files through the wide-character C runtime call; the private variant and the folder
 * creation set no permissions of their own.
 */
#include "socle/plateforme/fichiers.hpp"

#include <io.h>

#include <string>
#include <system_error>

namespace veldor::plateforme {

std::FILE* ouvrir_fichier(const std::filesystem::path& chemin, const char* mode) {
  const std::wstring mode_large(mode, mode + std::char_traits<char>::length(mode));  // modes are ASCII
  return ::_wfopen(chemin.c_str(), mode_large.c_str());
}

std::FILE* ouvrir_fichier_prive(const std::filesystem::path& chemin, const char* mode) {
  return ouvrir_fichier(chemin, mode);
}

bool creer_dossier_prive(const std::filesystem::path& dossier) {
  std::error_code erreur;
  std::filesystem::create_directories(dossier, erreur);
  return !erreur;
}

// fflush goes first: _commit can only write out what has already left the stream's own buffer.
bool ecrire_sur_disque(std::FILE* fichier) { return std::fflush(fichier) == 0 && ::_commit(::_fileno(fichier)) == 0; }

}  // namespace veldor::plateforme
