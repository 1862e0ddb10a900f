// Windows: the environment is read in UTF-16, so that a profile folder such
// as C:\Users\Élève keeps its name.
#include "socle/plateforme/dossiers.hpp"

#include <cstdlib>

namespace veldor::plateforme {

namespace {

std::optional<std::filesystem::path> variable(const wchar_t* nom) {
  const wchar_t* valeur = ::_wgetenv(nom);
  if (valeur == nullptr || *valeur == L'\0') return std::nullopt;
  return std::filesystem::path(valeur);
}

}  // namespace

std::optional<std::filesystem::path> dossier_donnees_locales() { return variable(L"LOCALAPPDATA"); }

std::filesystem::path dossier_documents() {
  if (auto profil = variable(L"USERPROFILE")) return *profil / "Documents";
  if (auto local = variable(L"LOCALAPPDATA")) return *local;
  return std::filesystem::temp_directory_path();
}

}  // namespace veldor::plateforme
