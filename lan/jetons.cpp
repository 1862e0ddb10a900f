/*
 * Draws random bytes, writes them as hexadecimal, and compares secrets without stopping at the
 * first difference.
 */
#include "lan/jetons.hpp"

#include "socle/plateforme/aleatoire.hpp"

#include <array>
#include <cstddef>

namespace veldor::lan {

std::string generer_jeton() {
  std::array<unsigned char, 32> octets{};
  plateforme::octets_aleatoires(octets);
  return hexadecimal(octets);
}

std::string hexadecimal(std::span<const std::uint8_t> octets) {
  static constexpr char chiffres[] = "0123456789abcdef";
  std::string texte;
  texte.reserve(octets.size() * 2);
  for (const std::uint8_t octet : octets) {
    texte += chiffres[octet >> 4];
    texte += chiffres[octet & 0x0F];
  }
  return texte;
}

bool secrets_egaux(std::string_view a, std::string_view b) {
  // Two empty values are not equal, so a secret that was never set matches nothing.
  if (a.empty() || a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // OR keeps any differing bit until the end, whatever the later bytes hold.
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace veldor::lan
