// Session tokens and the comparison of secrets.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veldor::lan {

// 32 bytes from the operating system's secure random source, as 64 lowercase
// hexadecimal characters. Throws std::system_error when the source fails.
std::string generer_jeton();

// Two lowercase hexadecimal characters per byte.
std::string hexadecimal(std::span<const std::uint8_t> octets);

// Same non-zero length and every byte equal, compared over the whole length
// so that the time taken does not tell where a guess went wrong.
bool secrets_egaux(std::string_view a, std::string_view b);

}  // namespace veldor::lan
