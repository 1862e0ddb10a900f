/*
 * Implements the test client on POSIX sockets. The constructor opens a socket, sets its read
 * timeout and connects; if that fails, the object is left invalid, so `valide` should be checked
 * before sending or reading. The object owns its descriptor: a move leaves the source invalid, and
 * the destructor closes only a valid one.
 */
#include "client_tcp.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace essai {

namespace {

int nouveau_socket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

int natif(veldor::lan::DescripteurSocket descripteur) { return static_cast<int>(descripteur); }

}  // namespace

ClientTcp::ClientTcp(std::uint16_t port, std::chrono::seconds attente) : descripteur_(nouveau_socket()) {
  if (!valide()) return;
  timeval duree{};
  duree.tv_sec = static_cast<time_t>(attente.count());
  ::setsockopt(natif(descripteur_), SOL_SOCKET, SO_RCVTIMEO, &duree, sizeof duree);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(natif(descripteur_), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
    ::close(natif(descripteur_));
    descripteur_ = veldor::lan::socket_invalide;
  }
}

ClientTcp::~ClientTcp() {
  if (valide()) ::close(natif(descripteur_));
}

ClientTcp::ClientTcp(ClientTcp&& autre) noexcept
    : descripteur_(std::exchange(autre.descripteur_, veldor::lan::socket_invalide)) {}

bool ClientTcp::valide() const { return descripteur_ != veldor::lan::socket_invalide; }

bool ClientTcp::envoyer(std::string_view octets) {
  while (!octets.empty()) {
    // `send` may accept only part of the bytes, so the loop continues with the rest. MSG_NOSIGNAL
    // turns a closed connection into an error instead of a SIGPIPE that would kill the test.
    const ssize_t n = ::send(natif(descripteur_), octets.data(), octets.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;  // the server may close early on purpose
    octets.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string ClientTcp::recevoir_tout() {
  std::string recu;
  char tampon[8192];
  // Zero means the server closed, a negative value an error or the read timeout; either way, what
  // was received so far is returned.
  for (ssize_t n; (n = ::recv(natif(descripteur_), tampon, sizeof tampon, 0)) > 0;) {
    recu.append(tampon, static_cast<std::size_t>(n));
  }
  return recu;
}

bool ClientTcp::lisible_avant(std::chrono::milliseconds attente) {
  pollfd attendu{natif(descripteur_), POLLIN, 0};
  // A close or an error also counts as an event, so true does not promise bytes to read.
  return ::poll(&attendu, 1, static_cast<int>(attente.count())) > 0;
}

std::string ClientTcp::recevoir_arrive() {
  std::string recu;
  char tampon[8192];
  // MSG_DONTWAIT makes `recv` fail at once when nothing is left, whatever the read timeout.
  for (ssize_t n; (n = ::recv(natif(descripteur_), tampon, sizeof tampon, MSG_DONTWAIT)) > 0;) {
    recu.append(tampon, static_cast<std::size_t>(n));
  }
  return recu;
}

std::uint16_t port_libre() {
  const int fd = nouveau_socket();
  sockaddr_in adresse{};
  // The port stays 0, which asks the system to choose a free one; `getsockname` then reads it
  // back.
  adresse.sin_family = AF_INET;
  ::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse);
  socklen_t taille = sizeof adresse;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &taille);
  ::close(fd);
  return ntohs(adresse.sin_port);
}

}  // namespace essai
