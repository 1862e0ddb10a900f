#include "environnement_essai.hpp"

#include "socle/plateforme/texte_windows.hpp"

#include <cstdlib>

namespace essai {

using veldor::plateforme::utf16;
using veldor::plateforme::utf8;

std::optional<std::string> lire_variable(const std::string& nom) {
  const wchar_t* valeur = ::_wgetenv(utf16(nom).c_str());
  return valeur ? std::optional<std::string>(utf8(valeur)) : std::nullopt;
}

// An empty value removes the variable on Windows, as no value does.
void definir_variable(const std::string& nom, const std::optional<std::string>& valeur) {
  ::_wputenv_s(utf16(nom).c_str(), valeur ? utf16(*valeur).c_str() : L"");
}

}  // namespace essai
