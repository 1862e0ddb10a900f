// The listener: port choice, the accept loop and one thread per connection.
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

// Starts the listener thread. It accepts while the running flag is set
// (polling every 30 ms), gives each connection its own thread, and closes the
// listener when the flag is cleared. Answers the system's description when
// no thread could be created (the listener is then closed).
std::string lancer_ecoute(std::shared_ptr<WifiRuntime> runtime, Socket ecoute, SourcesStatiques sources);

}  // namespace veldor::lan
