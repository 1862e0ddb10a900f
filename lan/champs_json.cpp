/*
 * Typed lookups that go through membre, so that a missing member, a wrong type and a value that is
 * no object all end in the same fallback.
 */
#include "lan/champs_json.hpp"

#include <limits>

namespace veldor::lan {

const json* membre(const json& objet, const char* cle) {
  if (!objet.is_object()) return nullptr;
  const auto it = objet.find(cle);
  // Points into objet, so it must not outlive it.
  return it == objet.end() ? nullptr : &*it;
}

std::string texte_de(const json& objet, const char* cle) { return texte_ou(objet, cle, ""); }

std::string texte_ou(const json& objet, const char* cle, const char* defaut) {
  const json* valeur = membre(objet, cle);
  return valeur != nullptr && valeur->is_string() ? valeur->get<std::string>() : std::string(defaut);
}

bool est_vrai(const json& objet, const char* cle) {
  const json* valeur = membre(objet, cle);
  return valeur != nullptr && valeur->is_boolean() && valeur->get<bool>();
}

std::optional<std::int64_t> entier_de(const json& objet, const char* cle) {
  const json* valeur = membre(objet, cle);
  if (valeur == nullptr) return std::nullopt;
  // Tested first, since is_number_integer also accepts unsigned values: 2^63 would turn negative
  // there, and here becomes 2^63 - 1. A number written 3.0 is a float and passes neither test.
  if (valeur->is_number_unsigned()) {
    const auto n = valeur->get<std::uint64_t>();
    constexpr auto plafond = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(n > plafond ? plafond : n);
  }
  if (valeur->is_number_integer()) return valeur->get<std::int64_t>();
  return std::nullopt;
}

std::optional<std::int64_t> entier_positif_ou_nul(const json& objet, const char* cle) {
  const auto n = entier_de(objet, cle);
  return n && *n >= 0 ? n : std::nullopt;
}

}  // namespace veldor::lan
