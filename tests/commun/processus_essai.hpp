// Figures of the test process itself, read from the system.
#pragma once

#include <cstddef>
#include <string>

namespace essai {

std::size_t fils_du_processus();
std::size_t memoire_residente_kio();

// One line per thread of this process: what the system tells of where it
// stands (Linux: state and kernel wait; Windows: processor time and the
// module its instruction pointer is in).
std::string etat_des_fils();

// Ends the process now with `code`, running nothing more of it: a stuck
// thread may hold locks that an orderly exit would wait for.
[[noreturn]] void terminer_sur_le_champ(int code);

}  // namespace essai
