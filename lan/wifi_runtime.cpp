/*
 * Counts listeners under a mutex and wakes the waiters at zero; each retirer must follow its own
 * ajouter.
 */
#include "lan/wifi_runtime.hpp"

namespace veldor::lan {

void EcouteursEnVie::ajouter() {
  std::lock_guard garde(verrou_);
  ++nombre_;
}

void EcouteursEnVie::retirer() {
  std::lock_guard garde(verrou_);
  if (--nombre_ == 0) aucun_.notify_all();
}

void EcouteursEnVie::attendre_aucun() {
  std::unique_lock garde(verrou_);
  aucun_.wait(garde, [this] { return nombre_ == 0; });
}

}  // namespace veldor::lan
