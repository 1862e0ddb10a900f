/*
 * Asks the system's preferred generator, which needs no algorithm handle to open or close, and
 * turns a failed status into an exception.
 */
#include "socle/plateforme/aleatoire.hpp"

#include <windows.h>
#include <bcrypt.h>

#include <system_error>

namespace veldor::plateforme {

void octets_aleatoires(std::span<unsigned char> octets) {
  const NTSTATUS statut = ::BCryptGenRandom(nullptr, octets.data(), static_cast<ULONG>(octets.size()),
                                            BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (!BCRYPT_SUCCESS(statut)) {
    throw std::system_error(static_cast<int>(statut), std::system_category(), "BCryptGenRandom");
  }
}

}  // namespace veldor::plateforme
