// A raw TCP client on 127.0.0.1 for the tests, on the system's own sockets
// (POSIX or Winsock), so that the server is spoken to as a browser would.
#pragma once

#include "lan/socket.hpp"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace essai {

class ClientTcp {
 public:
  // Connected to 127.0.0.1:port, or not valide() when refused. A read gives
  // up after `attente`, so a server that never answers fails the test
  // instead of hanging it.
  explicit ClientTcp(std::uint16_t port, std::chrono::seconds attente = std::chrono::seconds(60));
  ~ClientTcp();
  ClientTcp(ClientTcp&& autre) noexcept;
  ClientTcp& operator=(ClientTcp&&) = delete;
  ClientTcp(const ClientTcp&) = delete;
  ClientTcp& operator=(const ClientTcp&) = delete;

  bool valide() const;
  // Sends every byte; false when the server has closed first.
  bool envoyer(std::string_view octets);
  // Everything received until the server closes.
  std::string recevoir_tout();
  // Whether something arrived, or the server closed, within `attente`.
  bool lisible_avant(std::chrono::milliseconds attente);
  // What has already arrived, without waiting.
  std::string recevoir_arrive();

 private:
  veldor::lan::DescripteurSocket descripteur_ = veldor::lan::socket_invalide;
};

// A port that was free a moment ago.
std::uint16_t port_libre();

}  // namespace essai
