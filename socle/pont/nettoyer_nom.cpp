/*
 * Builds a name from the permitted bytes, trims spaces and then dots at both ends, and gives the
 * caller's default when nothing usable is left.
 */
#include "socle/pont/nettoyer_nom.hpp"

namespace veldor::pont {

namespace {

bool caractere_permis(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '.';
}

// UTF-8 continuation bytes have the form 10xxxxxx. Skipping them makes "é", two bytes long, a
// single "_".
bool suite_utf8(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string nettoyer_nom(std::string_view texte, std::string_view defaut) {
  std::string nom;
  for (const char brut : texte) {
    const auto c = static_cast<unsigned char>(brut);
    if (caractere_permis(c)) {
      nom += brut;
    } else if (!suite_utf8(c)) {
      nom += '_';  // one "_" per character, however many bytes it takes
    }
  }
  const auto debut = nom.find_first_not_of(' ');
  nom = debut == std::string::npos ? std::string() : nom.substr(debut, nom.find_last_not_of(' ') - debut + 1);
  const auto premier = nom.find_first_not_of('.');
  nom = premier == std::string::npos ? std::string() : nom.substr(premier, nom.find_last_not_of('.') - premier + 1);
  // Inner dots survive the trimming: "a..b" gives `defaut`, while "../a" has become "_a" and is
  // kept.
  if (nom.empty() || nom.find("..") != std::string::npos) return std::string(defaut);
  return nom;
}

}  // namespace veldor::pont
