/*
 * Starts the built program through a shell with both display variables unset, and checks that it
 * ends with a non-zero status after writing one exact line to its error stream.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Sortie {
  std::string texte;
  int statut;
};

Sortie lancer(const std::string& commande) {
  // The status stays -1 when the shell cannot be started, the same value as for an abnormal end
  // below.
  Sortie sortie{{}, -1};
  FILE* flux = popen(commande.c_str(), "r");
  if (flux == nullptr) return sortie;
  std::array<char, 512> tampon{};
  while (std::fgets(tampon.data(), tampon.size(), flux) != nullptr) sortie.texte += tampon.data();
  const int etat = pclose(flux);
  sortie.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  return sortie;
}

}  // namespace

TEST(Demarrage, SansAffichageMessageExactEtStatutNonNul) {
  const auto maison = std::filesystem::temp_directory_path() / "veldor-test-sans-affichage";
  std::filesystem::create_directories(maison);
  // Only the error stream is captured: nothing else may be written there.
  const auto sortie = lancer("env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + maison.string() + "' XDG_DATA_HOME='" +
                             maison.string() + "' '" VELDOR_EXECUTABLE_TEST "' 2>&1 >/dev/null");
  EXPECT_NE(sortie.statut, 0);
  EXPECT_TRUE(sortie.texte.starts_with("Erreur au démarrage de l'application VELDOR: ")) << sortie.texte;
  // The first newline must be the last character. An empty text would also match, but the line
  // above already rejects it.
  EXPECT_EQ(sortie.texte.find('\n'), sortie.texte.size() - 1) << sortie.texte;
  std::filesystem::remove_all(maison);
}
