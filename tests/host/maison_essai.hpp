// A temporary user profile whose folder name has accented letters, set as
// the user's home for one test, and a wait for a stand-in opener's journal.
#pragma once

#include "../commun/environnement_essai.hpp"
#include "outils_essai.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace essai {

namespace fs = std::filesystem;

// The path as UTF-8 text, as the commands answer it.
inline std::string texte_utf8(const fs::path& chemin) {
  const std::u8string texte = chemin.u8string();
  return std::string(texte.begin(), texte.end());
}

struct MaisonTemporaire : ::testing::Test {
  void SetUp() override {
    std::random_device alea;
    racine = fs::temp_directory_path() / ("veldor-maison-" + std::to_string(alea()) + std::to_string(alea()));
    fs::create_directories(profil());
#ifdef _WIN32
    env.definir("USERPROFILE", texte_utf8(profil()));
#else
    env.definir("HOME", texte_utf8(profil()));
    env.definir("USERPROFILE", std::nullopt);
#endif
    env.definir("LOCALAPPDATA", std::nullopt);
  }
  void TearDown() override { fs::remove_all(racine); }

  fs::path profil() const { return racine / u8"Élève Vœux"; }
  fs::path documents() const { return profil() / "Documents"; }

  // Waits (without any timing assertion) until a stand-in opener has written `lignes` lines.
  static std::string attendre_appels(const fs::path& journal, std::size_t lignes) {
    for (int essai = 0; essai < 500; ++essai) {
      const std::string contenu = lire_fichier(journal);
      if (static_cast<std::size_t>(std::count(contenu.begin(), contenu.end(), '\n')) >= lignes) return contenu;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lire_fichier(journal);
  }

  fs::path racine;
  Environnement env;
};

}  // namespace essai
