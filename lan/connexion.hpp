// One guest connection: one request, one answer, then the connection closes.
#pragma once

#include "lan/socket.hpp"
#include "lan/statique.hpp"
#include "lan/wifi_runtime.hpp"

namespace veldor::lan {

void traiter_connexion(Socket connexion, WifiRuntime& runtime, const SourcesStatiques& sources);

}  // namespace veldor::lan
