/*
 * Remembers the value a variable had before its first change, so the destructor restores that one
 * and not an intermediate value.
 */
#include "environnement_essai.hpp"

namespace essai {

Environnement::~Environnement() {
  for (const auto& [nom, valeur] : anciennes_) definir_variable(nom, valeur);
}

void Environnement::definir(const std::string& nom, const std::optional<std::string>& valeur) {
  if (!anciennes_.contains(nom)) anciennes_[nom] = lire_variable(nom);
  definir_variable(nom, valeur);
}

}  // namespace essai
