#include "lan/socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace veldor::lan {

std::string description_erreur(int code) { return std::error_code(code, std::generic_category()).message(); }

Socket::~Socket() {
  if (descripteur_ >= 0) ::close(descripteur_);
}

Socket::Socket(Socket&& autre) noexcept : descripteur_(std::exchange(autre.descripteur_, -1)) {}

Socket& Socket::operator=(Socket&& autre) noexcept {
  if (this != &autre) {
    if (descripteur_ >= 0) ::close(descripteur_);
    descripteur_ = std::exchange(autre.descripteur_, -1);
  }
  return *this;
}

std::optional<std::size_t> Socket::lire(char* tampon, std::size_t taille) {
  while (true) {
    const ssize_t n = ::recv(descripteur_, tampon, taille, 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return std::nullopt;
  }
}

bool Socket::ecrire(std::string_view octets, bool suite) {
  const int options = MSG_NOSIGNAL | (suite ? MSG_MORE : 0);
  while (!octets.empty()) {
    const ssize_t n = ::send(descripteur_, octets.data(), octets.size(), options);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    octets.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool Socket::definir_delais(std::chrono::seconds delai) {
  timeval duree{};
  duree.tv_sec = static_cast<time_t>(delai.count());
  return ::setsockopt(descripteur_, SOL_SOCKET, SO_RCVTIMEO, &duree, sizeof duree) == 0 &&
         ::setsockopt(descripteur_, SOL_SOCKET, SO_SNDTIMEO, &duree, sizeof duree) == 0;
}

std::string Socket::rendre_non_bloquant() {
  const int options = ::fcntl(descripteur_, F_GETFL, 0);
  if (options < 0 || ::fcntl(descripteur_, F_SETFL, options | O_NONBLOCK) < 0) return description_erreur(errno);
  return {};
}

std::variant<std::uint16_t, std::string> Socket::port_local() const {
  sockaddr_in adresse{};
  socklen_t taille = sizeof adresse;
  if (::getsockname(descripteur_, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
    return description_erreur(errno);
  }
  return ntohs(adresse.sin_port);
}

std::variant<Socket, std::string> ecouter_tcp(std::uint16_t port) {
  Socket ecoute(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!ecoute.valide()) return description_erreur(errno);
  // Lets a restart take its port back while old connections linger in
  // TIME_WAIT; a port that another listener holds stays refused.
  const int oui = 1;
  ::setsockopt(ecoute.descripteur(), SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_ANY);
  adresse.sin_port = htons(port);
  if (::bind(ecoute.descripteur(), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 ||
      ::listen(ecoute.descripteur(), SOMAXCONN) != 0) {
    return description_erreur(errno);
  }
  return ecoute;
}

void attendre_connexion(const Socket& ecoute, std::chrono::milliseconds delai) {
  pollfd attente{ecoute.descripteur(), POLLIN, 0};
  ::poll(&attente, 1, static_cast<int>(delai.count()));
}

std::optional<Socket> accepter(const Socket& ecoute, int& erreur) {
  const int descripteur = ::accept4(ecoute.descripteur(), nullptr, nullptr, SOCK_CLOEXEC);
  if (descripteur < 0) {
    erreur = errno;
    return std::nullopt;
  }
  return Socket(descripteur);
}

}  // namespace veldor::lan
