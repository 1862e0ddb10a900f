// A few worker threads on which native commands run, so the window's event
// loop never waits for a file write or a socket.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace veldor::pont {

class PoolTaches {
 public:
  explicit PoolTaches(std::size_t nombre_travailleurs = 4);
  ~PoolTaches();
  PoolTaches(const PoolTaches&) = delete;
  PoolTaches& operator=(const PoolTaches&) = delete;

  void soumettre(std::function<void()> tache);

 private:
  void travailler();

  // A plain flag under the lock rather than std::jthread's stop tokens: on
  // MinGW a stop token waits on an atomic that can miss its wake-up, and a
  // worker then never ends.
  std::mutex verrou_;
  std::condition_variable disponible_;
  std::deque<std::function<void()>> taches_;
  bool arret_ = false;
  std::vector<std::thread> travailleurs_;
};

}  // namespace veldor::pont
