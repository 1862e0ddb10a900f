#include "socle/pont/pool_taches.hpp"

#include <utility>

namespace veldor::pont {

PoolTaches::PoolTaches(std::size_t nombre_travailleurs) {
  travailleurs_.reserve(nombre_travailleurs);
  for (std::size_t i = 0; i < nombre_travailleurs; ++i) {
    travailleurs_.emplace_back([this](std::stop_token arret) { travailler(arret); });
  }
}

PoolTaches::~PoolTaches() {
  for (auto& travailleur : travailleurs_) travailleur.request_stop();
  disponible_.notify_all();
}

void PoolTaches::soumettre(std::function<void()> tache) {
  {
    std::lock_guard garde(verrou_);
    taches_.push_back(std::move(tache));
  }
  disponible_.notify_one();
}

void PoolTaches::travailler(std::stop_token arret) {
  while (true) {
    std::function<void()> tache;
    {
      std::unique_lock garde(verrou_);
      if (!disponible_.wait(garde, arret, [this] { return !taches_.empty(); })) return;
      tache = std::move(taches_.front());
      taches_.pop_front();
    }
    tache();
  }
}

}  // namespace veldor::pont
