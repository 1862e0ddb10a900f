// Text helpers of the sharing API: trimming, lower case and UTF-8 repair.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor::lan {

// Removes white space (space, tab, line breaks, form feed, vertical tab) at both ends.
std::string rogner(std::string_view texte);

// Lower case of every character, accented letters included.
std::string minuscules(std::string_view texte);

// The first `nombre` characters (not bytes) of a valid UTF-8 text.
std::string premiers_caracteres(std::string_view texte, std::size_t nombre);

// The bytes read as UTF-8, every invalid sequence replaced by U+FFFD.
std::string utf8_corrige(std::string_view octets);

}  // namespace veldor::lan
