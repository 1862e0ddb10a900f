// Stand-in default program for the Windows tests: appends the count of its
// arguments, then each of them between brackets, to the journal file that
// VELDOR_JOURNAL_OUVREUR names.
#include "socle/plateforme/texte_windows.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

int wmain(int argc, wchar_t** argv) {
  const wchar_t* journal = ::_wgetenv(L"VELDOR_JOURNAL_OUVREUR");
  if (journal == nullptr) return 2;
  std::string lignes = std::to_string(argc - 1) + "\n";
  for (int i = 1; i < argc; ++i) lignes += "[" + veldor::plateforme::utf8(argv[i]) + "]\n";
  std::FILE* fichier = ::_wfopen(journal, L"ab");
  if (fichier == nullptr) return 1;
  std::fwrite(lignes.data(), 1, lignes.size(), fichier);
  std::fclose(fichier);
  return 0;
}
