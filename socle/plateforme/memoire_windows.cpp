#include "socle/plateforme/memoire.hpp"

namespace veldor::plateforme {

// The Windows heap already maps blocks above about 512 KiB on their own and
// unmaps them when they are freed: nothing to set.
void rendre_grands_tampons_au_systeme() {}

}  // namespace veldor::plateforme
