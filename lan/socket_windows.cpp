// Winsock 2 side of the socket wrapper. Differences from POSIX that matter
// here: Winsock must be started once per process; errors come from
// WSAGetLastError, not errno; there is no MSG_MORE, no socketpair and no
// limit on open files to raise; SO_REUSEADDR would let another program take
// a port that is in use, so the listener asks for exclusive use instead;
// sockets are made non-inheritable so that programs opened by the shell
// never hold them.
#include "lan/socket.hpp"

#include "socle/plateforme/texte_windows.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace veldor::lan {

namespace {

// Ties WSAStartup to WSACleanup through one object's lifetime. Copies are forbidden because each
// would call WSACleanup for a start that happened once.
class Winsock {
 public:
  Winsock() {
    WSADATA donnees;
    // WSAStartup returns its error code directly; WSAGetLastError cannot be relied on before
    // Winsock has started.
    const int erreur = ::WSAStartup(MAKEWORD(2, 2), &donnees);
    if (erreur != 0) throw std::runtime_error("Winsock indisponible : " + description_erreur(erreur));
  }
  ~Winsock() { ::WSACleanup(); }
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;
};

// The local static is built on the first call, even when several threads arrive together. If the
// constructor throws, the next call tries again.
void demarrer_winsock() { static const Winsock winsock; }

SOCKET natif(DescripteurSocket descripteur) { return static_cast<SOCKET>(descripteur); }

// Starting Winsock here covers the accepted sockets too, because they can come only from a
// listener made by this function. On failure INVALID_SOCKET becomes -1, so valide() is false on
// the result.
DescripteurSocket nouveau_socket(int type, int protocole) {
  demarrer_winsock();
  return static_cast<DescripteurSocket>(
      ::WSASocketW(AF_INET, type, protocole, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT));
}

bool definir_non_bloquant(SOCKET s) {
  u_long oui = 1;
  return ::ioctlsocket(s, FIONBIO, &oui) == 0;
}

// Without MSG_MORE, a body written after its head would wait for the peer's
// delayed acknowledgement (up to 200 ms per answer).
void envoyer_sans_delai(SOCKET s) {
  const BOOL oui = TRUE;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&oui), sizeof oui);
}

// Winsock takes lengths as int. A 3 GiB buffer is cut to 1073741824 bytes for one call, where a
// plain cast could turn negative; the caller sees a partial transfer and continues from there.
int borne(std::size_t taille) { return static_cast<int>(std::min<std::size_t>(taille, 1 << 30)); }

// Takes address and port in host order, which is also the order of INADDR_ANY and INADDR_LOOPBACK,
// and converts both.
sockaddr_in adresse_ipv4(std::uint32_t adresse, std::uint16_t port) {
  sockaddr_in resultat{};
  resultat.sin_family = AF_INET;
  resultat.sin_addr.s_addr = htonl(adresse);
  resultat.sin_port = htons(port);
  return resultat;
}

// Both sides are in network order, so the raw fields compare without conversion.
bool memes_adresses(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

}  // namespace

std::string description_erreur(int code) { return plateforme::message_systeme(static_cast<unsigned long>(code)); }

Socket::~Socket() {
  // A Winsock handle has to be released with closesocket, not with close or CloseHandle.
  if (valide()) ::closesocket(natif(descripteur_));
}

Socket::Socket(Socket&& autre) noexcept : descripteur_(std::exchange(autre.descripteur_, socket_invalide)) {}

Socket& Socket::operator=(Socket&& autre) noexcept {
  if (this != &autre) {
    // The socket held so far is closed before the new one is taken; the source is left invalid, so
    // its destructor does nothing.
    if (valide()) ::closesocket(natif(descripteur_));
    descripteur_ = std::exchange(autre.descripteur_, socket_invalide);
  }
  return *this;
}

bool attente_vide(int erreur) { return erreur == WSAEWOULDBLOCK; }

Transfert Socket::recevoir(char* tampon, std::size_t taille) const {
  // There is no retry loop as on POSIX, since signals do not interrupt Winsock calls. Zero bytes
  // means that the peer closed its sending side.
  const int n = ::recv(natif(descripteur_), tampon, borne(taille), 0);
  if (n > 0) return {Transfert::Etat::fait, static_cast<std::size_t>(n)};
  if (n == 0) return {Transfert::Etat::fin};
  return {attente_vide(::WSAGetLastError()) ? Transfert::Etat::attente : Transfert::Etat::erreur};
}

// The hint that more bytes follow is ignored for lack of MSG_MORE; accepted connections get
// TCP_NODELAY instead. The count returned may be less than the size given.
Transfert Socket::envoyer(std::string_view octets, bool) const {
  const int n = ::send(natif(descripteur_), octets.data(), borne(octets.size()), 0);
  if (n != SOCKET_ERROR) return {Transfert::Etat::fait, static_cast<std::size_t>(n)};
  return {attente_vide(::WSAGetLastError()) ? Transfert::Etat::attente : Transfert::Etat::erreur};
}

std::string Socket::rendre_non_bloquant() const {
  if (!definir_non_bloquant(natif(descripteur_))) return description_erreur(::WSAGetLastError());
  return {};
}

// Closes just the sending direction, so data from the peer can still be received.
void Socket::fermer_envoi() const { ::shutdown(natif(descripteur_), SD_SEND); }

std::variant<std::uint16_t, std::string> Socket::port_local() const {
  sockaddr_in adresse{};
  int taille = sizeof adresse;
  if (::getsockname(natif(descripteur_), reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
    return description_erreur(::WSAGetLastError());
  }
  return ntohs(adresse.sin_port);
}

// Gives nothing for a distant end when the socket is not connected, because getpeername then
// fails.
std::optional<std::uint32_t> Socket::adresse_ipv4(Bout bout) const {
  sockaddr_in adresse{};
  int taille = sizeof adresse;
  auto* brute = reinterpret_cast<sockaddr*>(&adresse);
  const int lu = bout == Bout::local ? ::getsockname(natif(descripteur_), brute, &taille)
                                     : ::getpeername(natif(descripteur_), brute, &taille);
  if (lu != 0 || adresse.sin_family != AF_INET) return std::nullopt;
  return ntohl(adresse.sin_addr.s_addr);
}

std::variant<Socket, std::string> ecouter_tcp(std::uint16_t port) {
  Socket ecoute(nouveau_socket(SOCK_STREAM, IPPROTO_TCP));
  if (!ecoute.valide()) return description_erreur(::WSAGetLastError());
  const BOOL oui = TRUE;
  ::setsockopt(natif(ecoute.descripteur()), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&oui),
               sizeof oui);
  const sockaddr_in adresse = adresse_ipv4(INADDR_ANY, port);
  if (::bind(natif(ecoute.descripteur()), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 ||
      ::listen(natif(ecoute.descripteur()), SOMAXCONN) != 0) {
    // The error is read and turned into text before ecoute is destroyed, so closesocket cannot
    // replace it.
    return description_erreur(::WSAGetLastError());
  }
  return ecoute;
}

std::optional<Socket> accepter(const Socket& ecoute, int& erreur) {
  // The raw handle is wrapped before anything else, so that a connection which cannot be made
  // non-blocking is closed on the way out.
  Socket connexion(static_cast<DescripteurSocket>(::accept(natif(ecoute.descripteur()), nullptr, nullptr)));
  // When accept fails, the second test is skipped and the error read below is still that of
  // accept, including the one meaning that nobody is waiting.
  if (!connexion.valide() || !definir_non_bloquant(natif(connexion.descripteur()))) {
    erreur = ::WSAGetLastError();
    return std::nullopt;
  }
  ::SetHandleInformation(reinterpret_cast<HANDLE>(natif(connexion.descripteur())), HANDLE_FLAG_INHERIT, 0);
  envoyer_sans_delai(natif(connexion.descripteur()));
  return connexion;
}

std::optional<std::uint32_t> adresse_locale_vers(const char* adresse, std::uint16_t port) {
  const Socket udp(nouveau_socket(SOCK_DGRAM, IPPROTO_UDP));
  if (!udp.valide()) return std::nullopt;
  const sockaddr_in locale = adresse_ipv4(INADDR_ANY, 0);
  if (::bind(natif(udp.descripteur()), reinterpret_cast<const sockaddr*>(&locale), sizeof locale) != 0) {
    return std::nullopt;
  }
  // INADDR_ANY merely fills the field until inet_pton writes the parsed address over it. Text that
  // is not dotted decimal gives a result other than 1, and the function returns nothing.
  sockaddr_in distante = adresse_ipv4(INADDR_ANY, port);
  if (::inet_pton(AF_INET, adresse, &distante.sin_addr) != 1 ||
      ::connect(natif(udp.descripteur()), reinterpret_cast<const sockaddr*>(&distante), sizeof distante) != 0) {
    return std::nullopt;
  }
  sockaddr_in choisie{};
  int taille = sizeof choisie;
  if (::getsockname(natif(udp.descripteur()), reinterpret_cast<sockaddr*>(&choisie), &taille) != 0 ||
      choisie.sin_family != AF_INET) {
    return std::nullopt;
  }
  return ntohl(choisie.sin_addr.s_addr);
}

// A listener on 127.0.0.1 for one connection: the accepted end is kept only
// when it is the one this process connected (another local program could
// have connected first).
std::optional<std::pair<Socket, Socket>> paire_de_sockets() {
  const Socket ecoute(nouveau_socket(SOCK_STREAM, IPPROTO_TCP));
  if (!ecoute.valide()) return std::nullopt;
  const BOOL oui = TRUE;
  ::setsockopt(natif(ecoute.descripteur()), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&oui),
               sizeof oui);
  // Port 0 lets the system pick a free one. The getsockname call in the condition below writes
  // that port back into adresse, which the client then connects to.
  sockaddr_in adresse = adresse_ipv4(INADDR_LOOPBACK, 0);
  int taille = sizeof adresse;
  if (::bind(natif(ecoute.descripteur()), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 ||
      ::listen(natif(ecoute.descripteur()), 1) != 0 ||
      ::getsockname(natif(ecoute.descripteur()), reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
    return std::nullopt;
  }
  Socket client(nouveau_socket(SOCK_STREAM, IPPROTO_TCP));
  if (!client.valide() ||
      ::connect(natif(client.descripteur()), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
    return std::nullopt;
  }
  // The client's own address and port serve as its identity. If the client sits on port 50123 and
  // the accepted peer reports 50124, the connection belongs to someone else, and all the sockets
  // are closed on return.
  sockaddr_in cote_client{};
  taille = sizeof cote_client;
  if (::getsockname(natif(client.descripteur()), reinterpret_cast<sockaddr*>(&cote_client), &taille) != 0) {
    return std::nullopt;
  }
  sockaddr_in pair{};
  taille = sizeof pair;
  Socket serveur(static_cast<DescripteurSocket>(
      ::accept(natif(ecoute.descripteur()), reinterpret_cast<sockaddr*>(&pair), &taille)));
  if (!serveur.valide() || !memes_adresses(pair, cote_client)) return std::nullopt;
  ::SetHandleInformation(reinterpret_cast<HANDLE>(natif(serveur.descripteur())), HANDLE_FLAG_INHERIT, 0);
  // Both ends are set, so that a small message goes out at once in either direction.
  envoyer_sans_delai(natif(client.descripteur()));
  envoyer_sans_delai(natif(serveur.descripteur()));
  // Moving hands both handles to the pair and leaves the locals invalid; the listener is closed
  // here, having served its one connection.
  return std::pair<Socket, Socket>(std::move(serveur), std::move(client));
}

void attendre(std::span<Veille> veilles, std::chrono::milliseconds delai) {
  std::vector<WSAPOLLFD> attentes;
  attentes.reserve(veilles.size());
  for (const Veille& veille : veilles) {
    const SHORT evenements =
        static_cast<SHORT>((veille.lecture ? POLLRDNORM : 0) | (veille.ecriture ? POLLWRNORM : 0));
    attentes.push_back(WSAPOLLFD{natif(veille.socket->descripteur()), evenements, 0});
  }
  // A timeout gives 0 and a failure gives SOCKET_ERROR, which is negative; in both cases no entry
  // is marked ready. Closed or failed sockets show up in revents without being requested.
  const int prets = ::WSAPoll(attentes.data(), static_cast<ULONG>(attentes.size()), static_cast<INT>(delai.count()));
  for (std::size_t i = 0; i < veilles.size(); ++i) veilles[i].prete = prets > 0 && attentes[i].revents != 0;
}

// Winsock sockets are not counted against a per-process file limit.
std::size_t limite_fichiers_ouverts(std::size_t souhaite) { return souhaite; }

}  // namespace veldor::lan
