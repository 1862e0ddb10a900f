// Small helpers shared by the host tests.
#pragma once

#include "socle/pont/repartiteur.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

namespace essai {

// The French refusal of a command, or "(pas d'erreur)" when it answered a value.
inline std::string erreur_de(const veldor::pont::ResultatCommande& resultat) {
  const auto* erreur = std::get_if<veldor::pont::ErreurCommande>(&resultat);
  return erreur ? erreur->message : std::string("(pas d'erreur)");
}

inline std::string lire_fichier(const std::filesystem::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::ostringstream contenu;
  contenu << flux.rdbuf();
  return contenu.str();
}

}  // namespace essai
