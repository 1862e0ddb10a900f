// Windows: the invariant locale's case mapping, on the character's UTF-16
// form (two units beyond the basic plane).
#include "socle/plateforme/casse.hpp"

#include <windows.h>

namespace veldor::plateforme {

char32_t minuscule_unicode(char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return c;
  wchar_t entree[2];
  int longueur = 1;
  if (c < 0x10000) {
    entree[0] = static_cast<wchar_t>(c);
  } else {
    entree[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    entree[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    longueur = 2;
  }
  wchar_t sortie[2];
  const int ecrits =
      ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, entree, longueur, sortie, 2, nullptr, nullptr, 0);
  if (ecrits == 1) return static_cast<char32_t>(sortie[0]);
  if (ecrits == 2 && sortie[0] >= 0xD800 && sortie[0] <= 0xDBFF) {
    return 0x10000 + ((static_cast<char32_t>(sortie[0]) - 0xD800) << 10) + (static_cast<char32_t>(sortie[1]) - 0xDC00);
  }
  return c;
}

}  // namespace veldor::plateforme
