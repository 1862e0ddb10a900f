#include "lan/jetons.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <system_error>

namespace veldor::lan {

std::string generer_jeton() {
  std::array<unsigned char, 32> octets{};
  std::size_t lus = 0;
  while (lus < octets.size()) {
    const ssize_t n = getrandom(octets.data() + lus, octets.size() - lus, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    lus += static_cast<std::size_t>(n);
  }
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
