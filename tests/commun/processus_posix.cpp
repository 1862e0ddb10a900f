/*
 * Reads thread and memory figures from Linux's /proc/self, where each entry of the task folder is
 * one thread.
 */
#include "processus_essai.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace essai {

std::size_t fils_du_processus() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

std::size_t memoire_residente_kio() {
  std::ifstream statut("/proc/self/status");
  for (std::string ligne; std::getline(statut, ligne);) {
    // The figure is already in kB; stoul skips the blanks before it and stops at the unit, so
    // "VmRSS:   5120 kB" gives 5120.
    if (ligne.starts_with("VmRSS:")) return std::stoul(ligne.substr(6));
  }
  return 0;
}

namespace {

std::string premiere_ligne(const std::filesystem::path& chemin) {
  std::ifstream flux(chemin);
  std::string ligne;
  std::getline(flux, ligne);
  return ligne;
}

}  // namespace

std::string etat_des_fils() {
  std::ostringstream texte;
  for (const auto& fil : std::filesystem::directory_iterator("/proc/self/task")) {
    // The state is the field after the name, which is in parentheses.
    const std::string stat = premiere_ligne(fil.path() / "stat");
    // Searched from the end because a name may itself hold a parenthesis: "42 (a) b) S 1" gives
    // "S".
    const auto fin_nom = stat.rfind(')');
    const std::string etat = fin_nom == std::string::npos ? "?" : stat.substr(fin_nom + 2, 1);
    texte << "  fil " << fil.path().filename().string() << " (" << premiere_ligne(fil.path() / "comm")
          << ") : état " << etat << ", attente noyau " << premiere_ligne(fil.path() / "wchan") << "\n";
  }
  return texte.str();
}

// _exit runs no exit handlers and flushes no stdio buffers, so callers flush their output first.
void terminer_sur_le_champ(int code) { ::_exit(code); }

}  // namespace essai
