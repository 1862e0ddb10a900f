/*
 * Runs submitted functions on a fixed set of threads sharing one queue under one lock. `soumettre`
 * adds at the back and wakes one worker, and `travailler` takes from the front. The destructor
 * raises the stop flag, wakes all workers and joins them.
 */
#include "socle/pont/pool_taches.hpp"

#include <utility>

namespace veldor::pont {

PoolTaches::PoolTaches(std::size_t nombre_travailleurs) {
  travailleurs_.reserve(nombre_travailleurs);
  for (std::size_t i = 0; i < nombre_travailleurs; ++i) travailleurs_.emplace_back([this] { travailler(); });
}

// Tasks still queued are dropped; those running are waited for.
PoolTaches::~PoolTaches() {
  {
    std::lock_guard garde(verrou_);
    arret_ = true;
  }
  disponible_.notify_all();
  for (auto& travailleur : travailleurs_) travailleur.join();
}

void PoolTaches::soumettre(std::function<void()> tache) {
  {
    std::lock_guard garde(verrou_);
    taches_.push_back(std::move(tache));
  }
  disponible_.notify_one();
}

void PoolTaches::travailler() {
  while (true) {
    std::function<void()> tache;
    {
      std::unique_lock garde(verrou_);
      // The condition is tested under the lock, so a task queued before the wait is not missed.
      disponible_.wait(garde, [this] { return arret_ || !taches_.empty(); });
      if (arret_) return;
      tache = std::move(taches_.front());
      taches_.pop_front();
    }
    // Runs with the lock released, so other workers can go on taking tasks. A task must not let an
    // exception escape: that would end the program.
    tache();
  }
}

}  // namespace veldor::pont
