// Opening files by their full path, whatever characters their names hold.
#pragma once

#include <cstdio>
#include <filesystem>

namespace veldor::plateforme {

// std::fopen on a path (Windows: its UTF-16 name, never the ANSI code page);
// nullptr and errno set on failure.
std::FILE* ouvrir_fichier(const std::filesystem::path& chemin, const char* mode);

// Flushes the stream and asks the system to put its bytes on the disk before
// returning; false when either fails.
bool ecrire_sur_disque(std::FILE* fichier);

}  // namespace veldor::plateforme
