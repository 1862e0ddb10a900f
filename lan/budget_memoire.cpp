/*
 * Keeps one count of bytes under a limit without a lock, while each Reservation remembers its own
 * share and returns it when destroyed or assigned over.
 */
#include "lan/budget_memoire.hpp"

#include <utility>

namespace veldor::lan {

bool BudgetMemoire::prendre(std::size_t octets) {
  std::size_t actuel = utilise_.load();
  do {
    // Tested by subtraction because actuel + octets could wrap. With a limit of 100 and 70 in use,
    // 30 more pass and 31 are refused.
    if (octets > limite_ || actuel > limite_ - octets) return false;
  } while (!utilise_.compare_exchange_weak(actuel, actuel + octets));
  return true;
}

void BudgetMemoire::rendre(std::size_t octets) { utilise_ -= octets; }

Reservation::~Reservation() {
  if (budget_) budget_->rendre(octets_);
}

Reservation::Reservation(Reservation&& autre) noexcept
    : budget_(std::move(autre.budget_)), octets_(std::exchange(autre.octets_, 0)) {}

Reservation& Reservation::operator=(Reservation&& autre) noexcept {
  if (this != &autre) {
    if (budget_) budget_->rendre(octets_);
    budget_ = std::move(autre.budget_);
    octets_ = std::exchange(autre.octets_, 0);
  }
  return *this;
}

bool Reservation::agrandir(std::size_t octets) {
  if (!budget_ || !budget_->prendre(octets)) return false;
  octets_ += octets;
  return true;
}

}  // namespace veldor::lan
