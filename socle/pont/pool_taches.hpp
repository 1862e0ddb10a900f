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
  void travailler(std::stop_token arret);

  std::mutex verrou_;
  std::condition_variable_any disponible_;
  std::deque<std::function<void()>> taches_;
  std::vector<std::jthread> travailleurs_;
};

}  // namespace veldor::pont
