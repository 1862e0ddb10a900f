// Reading members the way the sharing API does: a member of another JSON type
// counts as absent.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace veldor::lan {

using json = nlohmann::json;

// The largest integer the interface's numbers hold exactly (2^53 - 1).
inline constexpr std::int64_t entier_exact_max = 9'007'199'254'740'991;

// The member when `objet` is an object that has it; nullptr otherwise.
const json* membre(const json& objet, const char* cle);

// The text, or "" when absent or not a text.
std::string texte_de(const json& objet, const char* cle);

// The text, or `defaut` when absent or not a text.
std::string texte_ou(const json& objet, const char* cle, const char* defaut);

// True only for the boolean true.
bool est_vrai(const json& objet, const char* cle);

// An integer member (very large unsigned values are capped); nothing for any other type.
std::optional<std::int64_t> entier_de(const json& objet, const char* cle);

// A JSON integer that is zero or more.
std::optional<std::int64_t> entier_positif_ou_nul(const json& objet, const char* cle);

}  // namespace veldor::lan
