// One guest connection: one request read as it arrives, within its
// deadlines, then one answer written, then the connection closes.
#pragma once

#include "lan/budget_memoire.hpp"
#include "lan/limites.hpp"
#include "lan/reponse.hpp"
#include "lan/requete.hpp"
#include "lan/socket.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace veldor::lan {

using Instant = std::chrono::steady_clock::time_point;

// A request read whole, with the part of the body budget it holds.
struct RequeteRecue {
  RequeteHttp requete;
  Reservation reservation;
};

class Connexion {
 public:
  enum class Etape { lecture, traitement, ecriture, terminee };

  Connexion(Socket socket, Instant maintenant, std::shared_ptr<BudgetMemoire> budget);

  Etape etape() const { return etape_; }
  const Socket& socket() const { return socket_; }
  Instant ouverte_le() const { return ouverte_le_; }

  // Reads what has arrived. Once the request is whole the connection waits
  // for its answer (`prendre_requete`); a request that cannot be read closes
  // it unanswered, one whose body the budget cannot hold is refused.
  void lire(Instant maintenant);
  std::optional<RequeteRecue> prendre_requete();

  // The answer to write; the connection closes once it is written.
  void repondre(ReponseHttp reponse, Instant maintenant);
  void ecrire(Instant maintenant);

  // Closes the connection when one of its deadlines has passed.
  void verifier_delais(Instant maintenant, const DelaisConnexion& delais);
  void fermer();

 private:
  static constexpr std::size_t morceaux = 4;
  std::string_view morceau(std::size_t rang) const;

  Socket socket_;
  std::string adresse_client_;
  std::string adresse_locale_;
  Etape etape_ = Etape::lecture;
  Instant ouverte_le_;
  Instant derniere_activite_;
  Instant reponse_le_{};
  LecteurRequete lecteur_;
  ReponseHttp reponse_;  // holds its shared bytes until they are written
  std::string entete_;
  std::size_t morceau_ = 0;  // 0: the head, then the body's three parts
  std::size_t ecrits_ = 0;  // of the current piece
};

}  // namespace veldor::lan
