/*
 * Picks the user's folders from environment variables tried in a fixed order; it neither creates
 * them nor checks that they exist.
 */
#include "socle/plateforme/dossiers.hpp"

#include <cstdlib>
#include <string>

namespace veldor::plateforme {

namespace {

std::optional<std::filesystem::path> variable(const char* nom) {
  const char* valeur = std::getenv(nom);
  // An empty variable counts as unset: an empty HOME would otherwise give the relative path
  // ".local/share".
  if (valeur == nullptr || *valeur == '\0') return std::nullopt;
  return std::filesystem::path(valeur);
}

}  // namespace

std::optional<std::filesystem::path> dossier_donnees_locales() {
  if (auto local = variable("LOCALAPPDATA")) return local;
  if (auto xdg = variable("XDG_DATA_HOME")) return xdg;
  if (auto maison = variable("HOME")) return *maison / ".local" / "share";
  return std::nullopt;
}

std::filesystem::path dossier_documents() {
  // With USERPROFILE unset and HOME=/home/a, the result is /home/a/Documents.
  if (auto profil = variable("USERPROFILE")) return *profil / "Documents";
  if (auto maison = variable("HOME")) return *maison / "Documents";
  if (auto local = variable("LOCALAPPDATA")) return *local;
  return std::filesystem::temp_directory_path();
}

}  // namespace veldor::plateforme
