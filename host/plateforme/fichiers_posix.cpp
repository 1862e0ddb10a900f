/*
 * Opens files with fopen, which takes a POSIX path as it is.
 */
#include "host/plateforme/fichiers.hpp"

namespace veldor::plateforme {

std::FILE* ouvrir_fichier(const std::filesystem::path& chemin, const char* mode) {
  return std::fopen(chemin.c_str(), mode);
}

}  // namespace veldor::plateforme
