#include "socle/plateforme/fichiers.hpp"

#include <unistd.h>

namespace veldor::plateforme {

std::FILE* ouvrir_fichier(const std::filesystem::path& chemin, const char* mode) {
  return std::fopen(chemin.c_str(), mode);
}

bool ecrire_sur_disque(std::FILE* fichier) {
  return std::fflush(fichier) == 0 && ::fsync(::fileno(fichier)) == 0;
}

}  // namespace veldor::plateforme
