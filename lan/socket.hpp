// Thin owner of one socket (POSIX, or Winsock 2 on Windows), and the few
// calls the server makes on sockets: every call to the system's socket
// interface lives in socket.cpp or socket_windows.cpp.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace veldor::lan {

// The system's handle of a socket: a file descriptor, or a Winsock SOCKET
// (whose INVALID_SOCKET is -1 in this type too).
using DescripteurSocket = std::intptr_t;
inline constexpr DescripteurSocket socket_invalide = -1;

// The operating system's description of an error number.
std::string description_erreur(int code);

// What one read or write did.
struct Transfert {
  enum class Etat { fait, attente, fin, erreur };
  Etat etat = Etat::erreur;
  std::size_t octets = 0;  // moved bytes, when `fait`
};

class Socket {
 public:
  Socket() = default;
  explicit Socket(DescripteurSocket descripteur) : descripteur_(descripteur) {}
  ~Socket();
  Socket(Socket&& autre) noexcept;
  Socket& operator=(Socket&& autre) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool valide() const { return descripteur_ != socket_invalide; }
  DescripteurSocket descripteur() const { return descripteur_; }

  // At most `taille` bytes; `fin` when the peer has closed, `attente` when a
  // non-blocking socket has nothing yet.
  Transfert recevoir(char* tampon, std::size_t taille) const;

  // As many bytes as the system takes now. `suite` tells that more bytes
  // follow at once, so the system may send both parts together.
  Transfert envoyer(std::string_view octets, bool suite = false) const;

  // Empty on success, else the system's description.
  std::string rendre_non_bloquant() const;

  // Tells the peer that nothing more will be sent.
  void fermer_envoi() const;

  // The local port the socket is bound to, or the system's description of the failure.
  std::variant<std::uint16_t, std::string> port_local() const;

  // The IPv4 address (host byte order) of one end of a connection; nothing
  // when the system cannot tell or the end is not IPv4.
  enum class Bout { local, distant };
  std::optional<std::uint32_t> adresse_ipv4(Bout bout) const;

 private:
  DescripteurSocket descripteur_ = socket_invalide;
};

// A TCP listener on 0.0.0.0:port, or the system's description of the failure.
std::variant<Socket, std::string> ecouter_tcp(std::uint16_t port);

// One waiting connection of a non-blocking listener, itself non-blocking; on
// failure, nothing and `erreur` holds the error number.
std::optional<Socket> accepter(const Socket& ecoute, int& erreur);

// Whether an error of `accepter` only means that nobody is waiting.
bool attente_vide(int erreur);

// The local IPv4 address (host byte order) of the route toward `adresse`
// (dotted decimal), learnt through a UDP socket that sends nothing.
std::optional<std::uint32_t> adresse_locale_vers(const char* adresse, std::uint16_t port);

// Two connected sockets of this process (waking a thread, handing over a request).
std::optional<std::pair<Socket, Socket>> paire_de_sockets();

// One socket watched by `attendre`.
struct Veille {
  const Socket* socket = nullptr;
  bool lecture = false;
  bool ecriture = false;
  bool prete = false;  // set by `attendre`: readable, writable, closed or failed
};

// Waits at most `delai` until one of the sockets is ready.
void attendre(std::span<Veille> veilles, std::chrono::milliseconds delai);

// How many files this process may hold open, after raising its own soft
// limit toward the hard one (at most `souhaite`); `souhaite` where the
// system sets no such limit.
std::size_t limite_fichiers_ouverts(std::size_t souhaite);

}  // namespace veldor::lan
