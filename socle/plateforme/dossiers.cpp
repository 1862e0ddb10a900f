/*
 * Places the web view's storage under the local data folder, else the temporary one.
 */
#include "socle/plateforme/dossiers.hpp"

namespace veldor::plateforme {

std::filesystem::path dossier_donnees_web() {
  const auto base = dossier_donnees_locales().value_or(std::filesystem::temp_directory_path());
  return base / "VELDOR" / "com.veldor.orvanel";
}

}  // namespace veldor::plateforme
