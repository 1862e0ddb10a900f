// A server-wide allowance of bytes for request bodies, drawn by every
// connection and given back when its request has been handled.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace veldor::lan {

class BudgetMemoire {
 public:
  explicit BudgetMemoire(std::size_t limite) : limite_(limite) {}

  // False, and nothing taken, when `octets` more would pass the limit.
  bool prendre(std::size_t octets);
  void rendre(std::size_t octets);
  std::size_t utilise() const { return utilise_.load(); }

 private:
  const std::size_t limite_;
  std::atomic<std::size_t> utilise_{0};
};

// Bytes taken from a budget, given back at destruction.
class Reservation {
 public:
  Reservation() = default;
  explicit Reservation(std::shared_ptr<BudgetMemoire> budget) : budget_(std::move(budget)) {}
  ~Reservation();
  Reservation(Reservation&& autre) noexcept;
  Reservation& operator=(Reservation&& autre) noexcept;
  Reservation(const Reservation&) = delete;
  Reservation& operator=(const Reservation&) = delete;

  bool a_un_budget() const { return budget_ != nullptr; }

  // Takes `octets` more; false when the budget refuses them.
  bool agrandir(std::size_t octets);
  std::size_t octets() const { return octets_; }

 private:
  std::shared_ptr<BudgetMemoire> budget_;
  std::size_t octets_ = 0;
};

}  // namespace veldor::lan
