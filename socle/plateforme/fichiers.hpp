// Opening files by their full path, whatever characters their names hold.
#pragma once

#include <cstdio>
#include <filesystem>

namespace veldor::plateforme {

// std::fopen on a path (Windows: its UTF-16 name, never the ANSI code page);
// nullptr and errno set on failure.
std::FILE* ouvrir_fichier(const std::filesystem::path& chemin, const char* mode);

// As ouvrir_fichier for a writing mode ("wb", "ab"), for files that hold
// secrets: on POSIX the file is readable and writable by its user only
// (0600), an existing one included. Windows leaves files of the local data
// folder to their user already.
std::FILE* ouvrir_fichier_prive(const std::filesystem::path& chemin, const char* mode);

// Creates the folder and its parents; on POSIX the folder itself is then
// open to its user only (0700). False on failure.
bool creer_dossier_prive(const std::filesystem::path& dossier);

// Flushes the stream and asks the system to put its bytes on the disk before
// returning; false when either fails.
bool ecrire_sur_disque(std::FILE* fichier);

}  // namespace veldor::plateforme
