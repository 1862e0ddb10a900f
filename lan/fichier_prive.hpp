// Writing the sharing's state files, which hold session tokens: readable by
// their user only, in a folder open to that user only (on POSIX).
#pragma once

#include <filesystem>
#include <string>

namespace veldor::lan {

// Writes `texte` with `mode` ("wb" or "ab") and puts it on the disk; the
// folder is created first. False when any step fails.
bool ecrire_fichier_prive(const std::filesystem::path& chemin, const char* mode, const std::string& texte);

// Writes beside, then renames over: a crash never leaves half a file.
bool remplacer_fichier_prive(const std::filesystem::path& chemin, const std::string& texte);

}  // namespace veldor::lan
