// Starts a program, waits until the centre of the screen shows the page
// background colour (its first paint), then reads the proportional memory of
// the program and all its descendants. Prints one line:
//   premiere_peinture_ms=<n> pss_ko=<n>
// Usage: sonde_premiere_peinture <rgb hex> <settle ms> <program> [args...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::set<pid_t> descendants(pid_t racine) {
  std::set<pid_t> trouves{racine};
  bool ajout = true;
  while (ajout) {
    ajout = false;
    for (const auto& entree : std::filesystem::directory_iterator("/proc")) {
      const std::string nom = entree.path().filename();
      if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(entree.path() / "stat");
      std::string ligne;
      std::getline(stat, ligne);
      const auto fin = ligne.rfind(')');
      if (fin == std::string::npos) continue;
      std::istringstream reste(ligne.substr(fin + 2));
      char etat;
      pid_t parent;
      reste >> etat >> parent;
      const pid_t pid = std::stoi(nom);
      if (trouves.contains(parent) && !trouves.contains(pid)) {
        trouves.insert(pid);
        ajout = true;
      }
    }
  }
  return trouves;
}

long pss_ko(pid_t pid) {
  std::ifstream flux("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string cle;
  long valeur;
  std::string unite;
  while (flux >> cle) {
    if (cle == "Pss:") {
      flux >> valeur >> unite;
      return valeur;
    }
    std::getline(flux, unite);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage : sonde_premiere_peinture <rgb hex> <attente ms> <programme> [arguments...]\n";
    return 2;
  }
  const unsigned long couleur = std::strtoul(argv[1], nullptr, 16);
  const int attente_ms = std::atoi(argv[2]);
  Display* affichage = XOpenDisplay(nullptr);
  if (affichage == nullptr) {
    std::cerr << "aucun affichage X\n";
    return 1;
  }
  const Window racine = DefaultRootWindow(affichage);
  const int x = DisplayWidth(affichage, DefaultScreen(affichage)) / 2;
  const int y = DisplayHeight(affichage, DefaultScreen(affichage)) / 2;

  const auto depart = std::chrono::steady_clock::now();
  const pid_t enfant = fork();
  if (enfant == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  long ms = -1;
  while (std::chrono::steady_clock::now() - depart < std::chrono::seconds(30)) {
    XImage* image = XGetImage(affichage, racine, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? (XGetPixel(image, 0, 0) & 0xffffff) : 0;
    if (image) XDestroyImage(image);
    if (pixel == couleur) {
      ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - depart).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(attente_ms));
  long total = 0;
  for (pid_t pid : descendants(enfant)) total += pss_ko(pid);
  kill(enfant, SIGTERM);
  waitpid(enfant, nullptr, 0);
  XCloseDisplay(affichage);
  std::cout << "premiere_peinture_ms=" << ms << " pss_ko=" << total << "\n";
  return ms < 0 ? 1 : 0;
}
