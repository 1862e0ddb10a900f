/*
 * Keeps the same ids in a set for lookup and a queue for age, so each insertion or removal must
 * touch both.
 */
#include "lan/operations_appliquees.hpp"

namespace veldor::lan {

void OperationsAppliquees::ajouter(const std::string& op_uuid) {
  // A repeated id keeps its old place and is not made younger.
  if (!index_.insert(op_uuid).second) return;
  ordre_.push_back(op_uuid);
  couper();
}

void OperationsAppliquees::fixer_limite(std::size_t limite) {
  limite_ = limite;
  couper();
}

void OperationsAppliquees::couper() {
  while (ordre_.size() > limite_) {
    index_.erase(ordre_.front());
    ordre_.pop_front();
  }
}

}  // namespace veldor::lan
