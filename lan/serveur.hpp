// The listener: port choice, and the thread that serves the connections.
#pragma once

#include "lan/socket.hpp"
#include "lan/statique.hpp"
#include "lan/wifi_runtime.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace veldor::lan {

inline constexpr std::uint16_t port_par_defaut = 47820;

// The ports tried in order before the system picks one: `port` (47820 for 0)
// and the next nine, never past 65534.
std::vector<std::uint16_t> ports_a_essayer(std::uint16_t port);

struct Ecoute {
  Socket socket;
  std::uint16_t port = 0;
};

// A non-blocking listener on the first free port, or the command's French error.
std::variant<Ecoute, std::string> ouvrir_ecoute(std::uint16_t port);

// Starts the thread that accepts and serves connections while the running
// flag is set (reading it at least every 30 ms) and closes the listener once
// the flag is cleared. Answers the system's description when no thread or
// socket could be had (the listener is then closed).
std::string lancer_ecoute(std::shared_ptr<WifiRuntime> runtime, Socket ecoute, SourcesStatiques sources);

}  // namespace veldor::lan
