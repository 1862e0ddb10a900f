/*
 * Loops over getrandom until the span is full, since one call may give fewer bytes than asked.
 */
#include "socle/plateforme/aleatoire.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <system_error>

namespace veldor::plateforme {

void octets_aleatoires(std::span<unsigned char> octets) {
  std::size_t lus = 0;
  while (lus < octets.size()) {
    const ssize_t n = getrandom(octets.data() + lus, octets.size() - lus, 0);
    if (n < 0) {
      // A signal cut the call short before it gave any byte: ask again.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    lus += static_cast<std::size_t>(n);
  }
}

}  // namespace veldor::plateforme
