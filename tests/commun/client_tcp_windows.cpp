/*
 * Implements the test client on Winsock, which must be started before a socket is opened;
 * `nouveau_socket` sees to that for both the constructor and `port_libre`. A failed connection
 * leaves the object invalid, so `valide` should be checked before sending or reading. The object
 * owns its socket: a move leaves the source invalid, and the destructor closes only a valid one.
 */
#include "client_tcp.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <utility>

namespace essai {

namespace {

SOCKET nouveau_socket() {
  // A local static is initialised once, even with several threads, so Winsock starts on first use.
  // If that start fails, each call gives INVALID_SOCKET.
  static const bool winsock = [] {
    WSADATA donnees;
    return ::WSAStartup(MAKEWORD(2, 2), &donnees) == 0;
  }();
  return winsock ? ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET;
}

SOCKET natif(veldor::lan::DescripteurSocket descripteur) { return static_cast<SOCKET>(descripteur); }

}  // namespace

ClientTcp::ClientTcp(std::uint16_t port, std::chrono::seconds attente)
    : descripteur_(static_cast<veldor::lan::DescripteurSocket>(nouveau_socket())) {
  if (!valide()) return;
  // Winsock takes this timeout as a DWORD of milliseconds, not a timeval: 60 seconds become 60000.
  const DWORD millisecondes = static_cast<DWORD>(std::chrono::milliseconds(attente).count());
  ::setsockopt(natif(descripteur_), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&millisecondes),
               sizeof millisecondes);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(natif(descripteur_), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
    ::closesocket(natif(descripteur_));
    descripteur_ = veldor::lan::socket_invalide;
  }
}

ClientTcp::~ClientTcp() {
  if (valide()) ::closesocket(natif(descripteur_));
}

ClientTcp::ClientTcp(ClientTcp&& autre) noexcept
    : descripteur_(std::exchange(autre.descripteur_, veldor::lan::socket_invalide)) {}

bool ClientTcp::valide() const { return descripteur_ != veldor::lan::socket_invalide; }

bool ClientTcp::envoyer(std::string_view octets) {
  while (!octets.empty()) {
    // May accept fewer bytes than asked, so the loop continues with the rest.
    const int n = ::send(natif(descripteur_), octets.data(), static_cast<int>(octets.size()), 0);
    if (n <= 0) return false;  // the server may close early on purpose
    octets.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string ClientTcp::recevoir_tout() {
  std::string recu;
  char tampon[8192];
  // Zero means the server closed, a negative value an error or the read timeout; both end the loop
  // and keep what was received.
  for (int n; (n = ::recv(natif(descripteur_), tampon, sizeof tampon, 0)) > 0;) {
    recu.append(tampon, static_cast<std::size_t>(n));
  }
  return recu;
}

bool ClientTcp::lisible_avant(std::chrono::milliseconds attente) {
  WSAPOLLFD attendu{natif(descripteur_), POLLRDNORM, 0};
  // A close or an error is reported even though only data is asked for, so callers must still
  // check what `recv` returns.
  return ::WSAPoll(&attendu, 1, static_cast<INT>(attente.count())) > 0;
}

std::string ClientTcp::recevoir_arrive() {
  std::string recu;
  char tampon[8192];
  // Winsock has no MSG_DONTWAIT, so a poll with zero wait comes before each read to keep `recv`
  // from blocking. A closed connection also polls as ready, and the break below then ends the
  // loop.
  while (lisible_avant(std::chrono::milliseconds(0))) {
    const int n = ::recv(natif(descripteur_), tampon, sizeof tampon, 0);
    if (n <= 0) break;
    recu.append(tampon, static_cast<std::size_t>(n));
  }
  return recu;
}

std::uint16_t port_libre() {
  const SOCKET s = nouveau_socket();
  sockaddr_in adresse{};
  // The port stays 0, so the system chooses a free one, which `getsockname` reads back before the
  // socket is closed.
  adresse.sin_family = AF_INET;
  ::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse);
  int taille = sizeof adresse;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &taille);
  ::closesocket(s);
  return ntohs(adresse.sin_port);
}

}  // namespace essai
