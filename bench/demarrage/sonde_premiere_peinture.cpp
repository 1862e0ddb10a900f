// Starts a program, waits until the centre of the screen shows the page
// background colour (its first paint), then reads the proportional memory of
// the program and all its descendants. Prints one line:
//   premiere_peinture_ms=<n> pss_ko=<n> anon_ko=<n> fichier_ko=<n> shmem_ko=<n> distinctes_ko=<n> | name:pss/anon/file/shmem ...
// (the parts of the PSS that are anonymous, file-backed and shared memory, the
// distinct physical pages of the whole group, then the PSS per process)
// Usage: sonde_premiere_peinture <rgb hex> <settle ms> <program> [args...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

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

// The rollup's Pss, and its anonymous, file-backed and shared-memory parts (kB).
struct Memoire {
  long pss = 0, anon = 0, fichier = 0, shmem = 0;
  Memoire& operator+=(const Memoire& autre) {
    pss += autre.pss;
    anon += autre.anon;
    fichier += autre.fichier;
    shmem += autre.shmem;
    return *this;
  }
};

Memoire memoire(pid_t pid) {
  std::ifstream flux("/proc/" + std::to_string(pid) + "/smaps_rollup");
  Memoire m;
  std::string ligne;
  while (std::getline(flux, ligne)) {
    std::istringstream champs(ligne);
    std::string cle;
    long valeur = 0;
    if (!(champs >> cle >> valeur)) continue;
    if (cle == "Pss:") m.pss = valeur;
    else if (cle == "Pss_Anon:") m.anon = valeur;
    else if (cle == "Pss_File:") m.fichier = valeur;
    else if (cle == "Pss_Shmem:") m.shmem = valeur;
  }
  return m;
}

// Physical pages mapped by any of the processes, each counted once: unlike
// PSS, this does not drop when processes outside the group (another WebKit
// window, say) map the same library pages. Reads /proc/<pid>/pagemap, whose
// frame numbers only root can see; answers -1 without them.
long pages_distinctes_ko(const std::set<pid_t>& processus) {
  std::unordered_set<std::uint64_t> cadres;
  constexpr std::uint64_t present = 1ULL << 63, masque_cadre = (1ULL << 55) - 1;
  const long taille_page = sysconf(_SC_PAGESIZE);
  bool cadres_visibles = false;
  for (pid_t pid : processus) {
    const std::string dossier = "/proc/" + std::to_string(pid);
    std::ifstream cartes(dossier + "/maps");
    const int pagemap = open((dossier + "/pagemap").c_str(), O_RDONLY);
    if (pagemap < 0) continue;
    std::vector<std::uint64_t> entrees;
    std::string ligne;
    while (std::getline(cartes, ligne)) {
      std::uint64_t debut = 0, fin = 0;
      if (std::sscanf(ligne.c_str(), "%" SCNx64 "-%" SCNx64, &debut, &fin) != 2 || ligne.ends_with("[vsyscall]")) continue;
      for (std::uint64_t page = debut / taille_page; page < fin / taille_page;) {
        const std::uint64_t nombre = std::min<std::uint64_t>(fin / taille_page - page, 65536);
        entrees.resize(nombre);
        const ssize_t lus = pread(pagemap, entrees.data(), nombre * 8, static_cast<off_t>(page * 8));
        if (lus <= 0) break;
        for (std::size_t i = 0; i < static_cast<std::size_t>(lus) / 8; ++i) {
          if ((entrees[i] & present) == 0) continue;
          const std::uint64_t cadre = entrees[i] & masque_cadre;
          cadres_visibles = cadres_visibles || cadre != 0;
          cadres.insert(cadre);
        }
        page += static_cast<std::uint64_t>(lus) / 8;
      }
    }
    close(pagemap);
  }
  return cadres_visibles ? static_cast<long>(cadres.size()) * (taille_page / 1024) : -1;
}

std::string nom_processus(pid_t pid) {
  std::ifstream flux("/proc/" + std::to_string(pid) + "/comm");
  std::string nom;
  std::getline(flux, nom);
  return nom;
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
  Memoire total;
  std::ostringstream detail;
  const std::set<pid_t> groupe = descendants(enfant);
  const long distinctes = pages_distinctes_ko(groupe);
  for (pid_t pid : groupe) {
    const Memoire m = memoire(pid);
    total += m;
    detail << ' ' << nom_processus(pid) << ':' << m.pss << '/' << m.anon << '/' << m.fichier << '/' << m.shmem;
  }
  kill(enfant, SIGTERM);
  waitpid(enfant, nullptr, 0);
  XCloseDisplay(affichage);
  std::cout << "premiere_peinture_ms=" << ms << " pss_ko=" << total.pss << " anon_ko=" << total.anon
            << " fichier_ko=" << total.fichier << " shmem_ko=" << total.shmem << " distinctes_ko=" << distinctes << " |"
            << detail.str() << "\n";
  return ms < 0 ? 1 : 0;
}
