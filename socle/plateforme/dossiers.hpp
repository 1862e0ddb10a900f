// The user's folders, as each operating system names them.
#pragma once

#include <filesystem>
#include <optional>

namespace veldor::plateforme {

// Folder of per-user application data (Windows: LOCALAPPDATA); nothing when
// the environment names none.
std::optional<std::filesystem::path> dossier_donnees_locales();

// Where the web view keeps IndexedDB and local storage between runs.
std::filesystem::path dossier_donnees_web();

// Base folder of saved documents: the user's "Documents" folder (USERPROFILE,
// else HOME outside Windows), else LOCALAPPDATA, else the system's temporary folder.
std::filesystem::path dossier_documents();

}  // namespace veldor::plateforme
