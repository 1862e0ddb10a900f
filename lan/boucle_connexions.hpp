// The server's connections, all watched by one thread: it accepts them,
// reads their requests as bytes arrive and writes their answers, while a
// fixed pool of workers turns whole requests into answers. A slow client
// thus holds a socket and its buffer, never a thread.
#pragma once

#include "socle/pont/pool_taches.hpp"
#include "lan/budget_memoire.hpp"
#include "lan/connexion.hpp"
#include "lan/socket.hpp"
#include "lan/statique.hpp"
#include "lan/wifi_runtime.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veldor::lan {

class BoucleConnexions {
 public:
  // `ecoute_fermee` runs once the listener has been closed. Throws
  // std::system_error when the system refuses a thread or a socket.
  BoucleConnexions(std::shared_ptr<WifiRuntime> runtime, Socket ecoute, SourcesStatiques sources,
                   std::function<void()> ecoute_fermee);
  ~BoucleConnexions();
  BoucleConnexions(const BoucleConnexions&) = delete;
  BoucleConnexions& operator=(const BoucleConnexions&) = delete;

  // Serves while the running flag is set; once it is cleared, closes the
  // listener and returns when the connections still open have ended.
  void tourner();

 private:
  void fermer_ecoute();
  bool place_pour_une_connexion() const;
  void accepter_nouvelles(Instant maintenant);
  void evincer_la_plus_ancienne_en_lecture();
  void confier(std::uint64_t id, RequeteRecue recue);
  void deposer(std::uint64_t id, ReponseHttp reponse);
  void recevoir_reponses(Instant maintenant, bool reveil_lisible);

  std::shared_ptr<WifiRuntime> runtime_;
  SourcesStatiques sources_;
  Socket ecoute_;
  std::function<void()> ecoute_fermee_;
  std::size_t plafond_;
  DelaisConnexion delais_;
  std::shared_ptr<BudgetMemoire> budget_;
  std::unordered_map<std::uint64_t, Connexion> connexions_;
  std::uint64_t prochain_id_ = 0;

  // Answers handed back by the workers; a byte on the wake-up socket tells the loop.
  std::mutex verrou_reponses_;
  std::vector<std::pair<std::uint64_t, ReponseHttp>> reponses_;
  Socket reveil_lecture_;
  Socket reveil_envoi_;

  // Last, so that it is destroyed first: its workers end before what they use.
  pont::PoolTaches travailleurs_;
};

}  // namespace veldor::lan
