#include "socle/plateforme/memoire.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace veldor::plateforme {

void rendre_grands_tampons_au_systeme() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from raising it after each large
  // free, which would keep later bodies in its heap.
  static const bool regle = ::mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
  (void)regle;
#endif
}

}  // namespace veldor::plateforme
