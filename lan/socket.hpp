// Thin owner of one POSIX socket, and the few calls the server makes on it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace veldor::lan {

// The operating system's description of an error number.
std::string description_erreur(int code);

class Socket {
 public:
  Socket() = default;
  explicit Socket(int descripteur) : descripteur_(descripteur) {}
  ~Socket();
  Socket(Socket&& autre) noexcept;
  Socket& operator=(Socket&& autre) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool valide() const { return descripteur_ >= 0; }
  int descripteur() const { return descripteur_; }

  // Bytes read (at most `taille`); 0 when the peer has closed; nothing on an
  // error or a time-out.
  std::optional<std::size_t> lire(char* tampon, std::size_t taille);

  // Writes every byte; false when the connection failed. `suite` tells that
  // more bytes follow at once, so the system may send both parts together.
  bool ecrire(std::string_view octets, bool suite = false);

  // Read and write time-outs; false when the system refused them.
  bool definir_delais(std::chrono::seconds delai);

  // Empty on success, else the system's description.
  std::string rendre_non_bloquant();

  // The local port the socket is bound to, or the system's description of the failure.
  std::variant<std::uint16_t, std::string> port_local() const;

 private:
  int descripteur_ = -1;
};

// A TCP listener on 0.0.0.0:port, or the system's description of the failure.
std::variant<Socket, std::string> ecouter_tcp(std::uint16_t port);

// Waits at most `delai` for a connection to arrive on the listener.
void attendre_connexion(const Socket& ecoute, std::chrono::milliseconds delai);

// One waiting connection of a non-blocking listener; on failure, nothing and
// `erreur` holds the error number (EAGAIN when nobody is waiting).
std::optional<Socket> accepter(const Socket& ecoute, int& erreur);

}  // namespace veldor::lan
