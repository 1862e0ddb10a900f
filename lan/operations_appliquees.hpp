// The op_uuid of every guest change the host accepted, so that a change sent
// again (an answer lost on the Wi-Fi, a queue replayed after days offline) is
// answered "already applied" instead of being applied twice.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

namespace veldor::lan {

class OperationsAppliquees {
 public:
  // Enough for months of a team's work; an offline guest's queue older than
  // that many newer changes could be applied again.
  static constexpr std::size_t limite_par_defaut = 100'000;

  bool contient(std::string_view op_uuid) const { return index_.contains(std::string(op_uuid)); }
  // Appends when absent; beyond the limit the oldest are forgotten.
  void ajouter(const std::string& op_uuid);
  void fixer_limite(std::size_t limite);

  std::size_t size() const { return ordre_.size(); }
  bool empty() const { return ordre_.empty(); }
  const std::string& front() const { return ordre_.front(); }
  const std::string& back() const { return ordre_.back(); }
  auto begin() const { return ordre_.begin(); }
  auto end() const { return ordre_.end(); }

 private:
  void couper();

  std::deque<std::string> ordre_;  // oldest first
  std::unordered_set<std::string> index_;
  std::size_t limite_ = limite_par_defaut;
};

}  // namespace veldor::lan
