// Turns a name chosen by the page into one safe folder or file name.
#pragma once

#include <string>
#include <string_view>

namespace veldor::pont {

// Characters other than ASCII letters, digits, space, "_", "-" and "." become
// one "_" each; spaces are trimmed and dots removed at both ends. An empty
// result, or one still holding "..", gives `defaut`.
std::string nettoyer_nom(std::string_view texte, std::string_view defaut);

}  // namespace veldor::pont
