// Unpredictable bytes from the operating system.
#pragma once

#include <span>

namespace veldor::plateforme {

// Fills `octets`; throws std::system_error when the system gives none.
void octets_aleatoires(std::span<unsigned char> octets);

}  // namespace veldor::plateforme
