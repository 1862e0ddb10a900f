#include "socle/plateforme/casse.hpp"

#include <cwctype>
#include <locale.h>

namespace veldor::plateforme {

namespace {

// The C library's Unicode case tables, whatever the process's own locale is.
locale_t locale_unicode() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

char32_t minuscule_unicode(char32_t c) {
  const locale_t locale = locale_unicode();
  return locale == nullptr ? c : static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

}  // namespace veldor::plateforme
