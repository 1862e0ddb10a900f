/*
 * Opens, restricts and flushes files through POSIX calls. The private variant works on a raw
 * descriptor first, so the file's mode is settled before the caller gets a stream.
 */
#include "socle/plateforme/fichiers.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

namespace veldor::plateforme {

std::FILE* ouvrir_fichier(const std::filesystem::path& chemin, const char* mode) {
  return std::fopen(chemin.c_str(), mode);
}

std::FILE* ouvrir_fichier_prive(const std::filesystem::path& chemin, const char* mode) {
  // fdopen does not truncate, so the "w" of a mode must become O_TRUNC here; "ab" gives O_APPEND.
  const int ajout = std::strchr(mode, 'a') != nullptr ? O_APPEND : O_TRUNC;
  const int descripteur = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | ajout, 0600);
  if (descripteur < 0) return nullptr;
  // A file made by an older version with the default mode is closed up too.
  std::FILE* fichier = ::fchmod(descripteur, 0600) == 0 ? ::fdopen(descripteur, mode) : nullptr;
  // fdopen owns the descriptor only once it succeeds; until then it has to be closed here.
  if (fichier == nullptr) ::close(descripteur);
  return fichier;
}

bool creer_dossier_prive(const std::filesystem::path& dossier) {
  std::error_code erreur;
  std::filesystem::create_directories(dossier, erreur);
  return !erreur && ::chmod(dossier.c_str(), 0700) == 0;
}

bool ecrire_sur_disque(std::FILE* fichier) {
  return std::fflush(fichier) == 0 && ::fsync(::fileno(fichier)) == 0;
}

}  // namespace veldor::plateforme
