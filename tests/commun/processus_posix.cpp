#include "processus_essai.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace essai {

std::size_t fils_du_processus() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

std::size_t memoire_residente_kio() {
  std::ifstream statut("/proc/self/status");
  for (std::string ligne; std::getline(statut, ligne);) {
    if (ligne.starts_with("VmRSS:")) return std::stoul(ligne.substr(6));
  }
  return 0;
}

}  // namespace essai
