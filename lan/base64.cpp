/*
 * Encodes bytes as padded base64, three bytes to four characters.
 */
#include "lan/base64.hpp"

#include <algorithm>
#include <cstdint>

namespace veldor::lan {

std::string encoder_base64(std::string_view octets) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string texte;
  texte.reserve((octets.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < octets.size(); i += 3) {
    const std::size_t presents = std::min<std::size_t>(3, octets.size() - i);
    std::uint32_t bits = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      // Missing bytes count as zero to keep the group at 24 bits.
      bits = bits << 8 | (j < presents ? static_cast<std::uint8_t>(octets[i + j]) : 0u);
    }
    for (std::size_t j = 0; j < 4; ++j) {
      // n bytes present give n + 1 letters, then padding: "M" alone becomes "TQ==".
      texte += j <= presents ? alphabet[(bits >> (18 - 6 * j)) & 0x3F] : '=';
    }
  }
  return texte;
}

}  // namespace veldor::lan
