/*
 * Implements the socket wrapper on POSIX calls. A Socket owns one descriptor and closes it once,
 * while reads and writes turn the system's results into the states of Transfert. The free
 * functions build sockets that are owned from the moment they are created, so an early return
 * closes them. A server would listen, make the listener non-blocking, wait with attendre, and then
 * accept, read or write on what is ready.
 */
#include "lan/socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace veldor::lan {

std::string description_erreur(int code) { return std::error_code(code, std::generic_category()).message(); }

// A moved-from socket holds socket_invalide and closes nothing, which is what prevents closing a
// descriptor number the system may have given out again.
Socket::~Socket() {
  if (valide()) ::close(static_cast<int>(descripteur_));
}

Socket::Socket(Socket&& autre) noexcept : descripteur_(std::exchange(autre.descripteur_, socket_invalide)) {}

Socket& Socket::operator=(Socket&& autre) noexcept {
  // Without this test, a self-move would close the descriptor and then keep its number.
  if (this != &autre) {
    if (valide()) ::close(static_cast<int>(descripteur_));
    descripteur_ = std::exchange(autre.descripteur_, socket_invalide);
  }
  return *this;
}

bool attente_vide(int erreur) { return erreur == EAGAIN || erreur == EWOULDBLOCK; }

// Retries when a signal interrupts the call. A size of 0 must not be passed, because recv then
// returns 0 on a stream and the result would read as a closed peer.
Transfert Socket::recevoir(char* tampon, std::size_t taille) const {
  while (true) {
    const ssize_t n = ::recv(descripteur_, tampon, taille, 0);
    if (n > 0) return {Transfert::Etat::fait, static_cast<std::size_t>(n)};
    if (n == 0) return {Transfert::Etat::fin};
    if (errno == EINTR) continue;
    return {attente_vide(errno) ? Transfert::Etat::attente : Transfert::Etat::erreur};
  }
}

Transfert Socket::envoyer(std::string_view octets, bool suite) const {
  // MSG_NOSIGNAL turns a write to a closed connection into an error result; otherwise SIGPIPE
  // would end the process by default.
  const int options = MSG_NOSIGNAL | (suite ? MSG_MORE : 0);
  while (true) {
    const ssize_t n = ::send(descripteur_, octets.data(), octets.size(), options);
    // The count may be smaller than what was given, so the caller has to send the rest itself.
    if (n >= 0) return {Transfert::Etat::fait, static_cast<std::size_t>(n)};
    if (errno == EINTR) continue;
    return {attente_vide(errno) ? Transfert::Etat::attente : Transfert::Etat::erreur};
  }
}

std::string Socket::rendre_non_bloquant() const {
  // The current flags are read first and kept, since F_SETFL replaces the whole set.
  const int options = ::fcntl(descripteur_, F_GETFL, 0);
  if (options < 0 || ::fcntl(descripteur_, F_SETFL, options | O_NONBLOCK) < 0) return description_erreur(errno);
  return {};
}

void Socket::fermer_envoi() const { ::shutdown(descripteur_, SHUT_WR); }

// After binding to port 0, this is how the port chosen by the system becomes known.
std::variant<std::uint16_t, std::string> Socket::port_local() const {
  sockaddr_in adresse{};
  socklen_t taille = sizeof adresse;
  if (::getsockname(descripteur_, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
    return description_erreur(errno);
  }
  return ntohs(adresse.sin_port);
}

std::optional<std::uint32_t> Socket::adresse_ipv4(Bout bout) const {
  sockaddr_in adresse{};
  socklen_t taille = sizeof adresse;
  auto* brute = reinterpret_cast<sockaddr*>(&adresse);
  const int lu = bout == Bout::local ? ::getsockname(descripteur_, brute, &taille)
                                     : ::getpeername(descripteur_, brute, &taille);
  if (lu != 0 || adresse.sin_family != AF_INET) return std::nullopt;
  return ntohl(adresse.sin_addr.s_addr);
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
    // The message is built from errno before the destructor of ecoute runs, so close cannot
    // overwrite the error number.
    return description_erreur(errno);
  }
  return ecoute;
}

std::optional<Socket> accepter(const Socket& ecoute, int& erreur) {
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so both flags
  // are requested here, in the same call that creates the descriptor.
  const int descripteur = ::accept4(ecoute.descripteur(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (descripteur < 0) {
    erreur = errno;
    return std::nullopt;
  }
  return Socket(descripteur);
}

namespace {

sockaddr_in adresse_ipv4(const char* texte, std::uint16_t port) {
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  inet_pton(AF_INET, texte, &adresse.sin_addr);
  return adresse;
}

}  // namespace

std::optional<std::uint32_t> adresse_locale_vers(const char* adresse, std::uint16_t port) {
  const Socket udp(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!udp.valide()) return std::nullopt;
  const sockaddr_in locale = adresse_ipv4("0.0.0.0", 0);
  if (::bind(udp.descripteur(), reinterpret_cast<const sockaddr*>(&locale), sizeof locale) != 0) return std::nullopt;
  const sockaddr_in distante = adresse_ipv4(adresse, port);
  // Connecting a UDP socket sends no packet; it makes the system choose a route and with it the
  // local address, which getsockname then reads.
  if (::connect(udp.descripteur(), reinterpret_cast<const sockaddr*>(&distante), sizeof distante) != 0) {
    return std::nullopt;
  }
  sockaddr_in choisie{};
  socklen_t taille = sizeof choisie;
  if (::getsockname(udp.descripteur(), reinterpret_cast<sockaddr*>(&choisie), &taille) != 0 ||
      choisie.sin_family != AF_INET) {
    return std::nullopt;
  }
  return ntohl(choisie.sin_addr.s_addr);
}

std::optional<std::pair<Socket, Socket>> paire_de_sockets() {
  int descripteurs[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, descripteurs) != 0) return std::nullopt;
  return std::pair<Socket, Socket>(Socket(descripteurs[0]), Socket(descripteurs[1]));
}

// Entries of attentes and veilles match by index. A timeout or a failed poll leaves all of them
// not ready, and a negative delay waits without limit.
void attendre(std::span<Veille> veilles, std::chrono::milliseconds delai) {
  std::vector<pollfd> attentes;
  attentes.reserve(veilles.size());
  for (const Veille& veille : veilles) {
    // With neither flag set, the socket is still watched: poll reports hang-ups and errors without
    // being asked.
    const short evenements = static_cast<short>((veille.lecture ? POLLIN : 0) | (veille.ecriture ? POLLOUT : 0));
    attentes.push_back(pollfd{static_cast<int>(veille.socket->descripteur()), evenements, 0});
  }
  const int prets = ::poll(attentes.data(), attentes.size(), static_cast<int>(delai.count()));
  for (std::size_t i = 0; i < veilles.size(); ++i) veilles[i].prete = prets > 0 && attentes[i].revents != 0;
}

std::size_t limite_fichiers_ouverts(std::size_t souhaite) {
  rlimit limite{};
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0) return 1024;
  // With a soft limit of 1024 and a hard one of 4096, asking for 10000 gives 4096, and asking for
  // 2000 gives 2000. A soft limit already above the request is kept and returned as it is.
  const rlim_t voulue = std::min<rlim_t>(limite.rlim_max, souhaite);
  if (limite.rlim_cur < voulue) {
    rlimit relevee = limite;
    relevee.rlim_cur = voulue;
    // If the raise is refused, limite keeps the old values and the function reports those.
    if (::setrlimit(RLIMIT_NOFILE, &relevee) == 0) limite = relevee;
  }
  return limite.rlim_cur == RLIM_INFINITY ? souhaite : static_cast<std::size_t>(limite.rlim_cur);
}

}  // namespace veldor::lan
