#include "lan/jetons.hpp"

#include "socle/plateforme/aleatoire.hpp"

#include <array>
#include <cstddef>

namespace veldor::lan {

std::string generer_jeton() {
  std::array<unsigned char, 32> octets{};
  plateforme::octets_aleatoires(octets);
  static constexpr char chiffres[] = "0123456789abcdef";
  std::string jeton;
  jeton.reserve(octets.size() * 2);
  for (const unsigned char octet : octets) {
    jeton += chiffres[octet >> 4];
    jeton += chiffres[octet & 0x0F];
  }
  return jeton;
}

bool secrets_egaux(std::string_view a, std::string_view b) {
  if (a.empty() || a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace veldor::lan
