// Lenient reading of the base64 text that the page sends with a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldor::commandes {

// Standard alphabet only. White space is skipped anywhere, reading stops at
// the first "=", leftover bits are dropped. Nothing when another character
// is found.
std::optional<std::string> decoder_base64(std::string_view texte);

}  // namespace veldor::commandes
