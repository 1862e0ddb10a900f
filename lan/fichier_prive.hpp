// Writing the sharing's state files, which hold session tokens: readable by
// their user only, in a folder open to that user only (on POSIX).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace veldor::lan {

// Whether a write waits until its bytes are on the disk (the journal's
// promise to a guest), or leaves them to the system (the state file).
enum class Ecriture { sur_disque, confiee_au_systeme };

// Writes `texte` with `mode` ("wb" or "ab"); the folder is created first.
// False when any step fails.
bool ecrire_fichier_prive(const std::filesystem::path& chemin, const char* mode, std::string_view texte,
                          Ecriture ecriture);

// Writes beside, then renames over: a crash never leaves half a file.
bool remplacer_fichier_prive(const std::filesystem::path& chemin, const std::string& texte, Ecriture ecriture);

}  // namespace veldor::lan
