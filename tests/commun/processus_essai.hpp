// Figures of the test process itself, read from the system.
#pragma once

#include <cstddef>

namespace essai {

std::size_t fils_du_processus();
std::size_t memoire_residente_kio();

}  // namespace essai
