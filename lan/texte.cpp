/*
 * Decodes UTF-8 one character at a time for the helpers that change case, cut or repair text.
 * parcourir cuts the input into pieces with lire_point_code and hands each to an action as both a
 * decoded value and its raw bytes. Malformed input never stops the walk: each helper chooses
 * whether to keep those bytes, count them or replace them. rogner works on bytes alone.
 */
#include "lan/texte.hpp"

#include "socle/plateforme/casse.hpp"

#include <optional>

namespace veldor::lan {

namespace {

struct PointCode {
  char32_t valeur = 0;
  std::size_t longueur = 1;  // bytes read; for an invalid sequence, its valid prefix (at least 1)
  bool valide = false;
};

bool suite(unsigned char c) { return (c & 0xC0) == 0x80; }

// Reads one character at the start of `octets` (not empty), following the
// Unicode rules of well-formed sequences (no overlong forms, no surrogates).
PointCode lire_point_code(std::string_view octets) {
  const auto premier = static_cast<unsigned char>(octets[0]);
  if (premier < 0x80) return {premier, 1, true};
  std::size_t longueur = 0;
  // Range allowed for the second byte; some lead bytes narrow it below, while later bytes take the
  // full 80 to BF.
  unsigned char bas = 0x80;
  unsigned char haut = 0xBF;
  char32_t valeur = 0;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (premier >= 0xC2 && premier <= 0xDF) {
    longueur = 2;
    valeur = premier & 0x1F;
  } else if (premier >= 0xE0 && premier <= 0xEF) {
    longueur = 3;
    valeur = premier & 0x0F;
    // E0 below A0 would be an overlong form, and ED above 9F a surrogate.
    if (premier == 0xE0) bas = 0xA0;
    if (premier == 0xED) haut = 0x9F;
  } else if (premier >= 0xF0 && premier <= 0xF4) {
    longueur = 4;
    valeur = premier & 0x07;
    // F0 below 90 would be overlong, and F4 above 8F would pass U+10FFFF.
    if (premier == 0xF0) bas = 0x90;
    if (premier == 0xF4) haut = 0x8F;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < longueur; ++i) {
    if (i >= octets.size()) return {0, i, false};
    const auto c = static_cast<unsigned char>(octets[i]);
    const bool dans_plage = i == 1 ? (c >= bas && c <= haut) : suite(c);
    // The byte that breaks the sequence is not consumed, so it is read again as a start: E2 82 41
    // gives one invalid piece of 2 bytes, then the letter A.
    if (!dans_plage) return {0, i, false};
    // E2 82 AC goes 2, 0x82, then 0x20AC.
    valeur = (valeur << 6) | (c & 0x3F);
  }
  return {valeur, longueur, true};
}

void ajouter_utf8(std::string& sortie, char32_t c) {
  if (c < 0x80) {
    sortie += static_cast<char>(c);
  } else if (c < 0x800) {
    sortie += static_cast<char>(0xC0 | (c >> 6));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    sortie += static_cast<char>(0xE0 | (c >> 12));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    sortie += static_cast<char>(0xF0 | (c >> 18));
    sortie += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t minuscule(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
  return plateforme::minuscule_unicode(c);
}

bool espace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Walks the text character by character; `action` returns false to stop.
template <typename Action>
void parcourir(std::string_view octets, Action action) {
  // Ends because each piece is at least one byte long and never longer than what remains.
  while (!octets.empty()) {
    const PointCode point = lire_point_code(octets);
    if (!action(point, octets.substr(0, point.longueur))) return;
    octets.remove_prefix(point.longueur);
  }
}

}  // namespace

std::string rogner(std::string_view texte) {
  while (!texte.empty() && espace(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && espace(texte.back())) texte.remove_suffix(1);
  return std::string(texte);
}

std::string minuscules(std::string_view texte) {
  std::string sortie;
  // Only a first estimate: a lower-case form can take more bytes than its capital.
  sortie.reserve(texte.size());
  parcourir(texte, [&](const PointCode& point, std::string_view brut) {
    if (point.valide) {
      ajouter_utf8(sortie, minuscule(point.valeur));
    } else {
      // Invalid bytes pass through unchanged, so distinct malformed texts do not become equal
      // here.
      sortie += brut;
    }
    return true;
  });
  return sortie;
}

std::string premiers_caracteres(std::string_view texte, std::size_t nombre) {
  std::size_t fin = 0;
  std::size_t compte = 0;
  parcourir(texte, [&](const PointCode&, std::string_view brut) {
    // Tested before counting, so 0 gives an empty text. The cut falls between pieces: one
    // character of "éa" is 2 bytes.
    if (compte == nombre) return false;
    ++compte;
    fin += brut.size();
    return true;
  });
  return std::string(texte.substr(0, fin));
}

std::string utf8_corrige(std::string_view octets) {
  std::string sortie;
  sortie.reserve(octets.size());
  parcourir(octets, [&](const PointCode& point, std::string_view brut) {
    // One mark replaces a whole invalid piece, not each of its bytes.
    sortie += point.valide ? brut : std::string_view("\xEF\xBF\xBD");
    return true;
  });
  return sortie;
}

}  // namespace veldor::lan
