/*
 * Goes through the C environment: an unset variable reads as no value, while one set to empty text
 * still reads as a value.
 */
#include "environnement_essai.hpp"

#include <cstdlib>

namespace essai {

std::optional<std::string> lire_variable(const std::string& nom) {
  const char* valeur = std::getenv(nom.c_str());
  return valeur ? std::optional<std::string>(valeur) : std::nullopt;
}

void definir_variable(const std::string& nom, const std::optional<std::string>& valeur) {
  if (valeur) {
    ::setenv(nom.c_str(), valeur->c_str(), 1);
  } else {
    ::unsetenv(nom.c_str());
  }
}

}  // namespace essai
