// The answer to one request read whole: fixed answers, the API routes and
// the interface's files. Runs on the server's worker threads.
#pragma once

#include "lan/reponse.hpp"
#include "lan/requete.hpp"
#include "lan/statique.hpp"
#include "lan/wifi_runtime.hpp"

namespace veldor::lan {

ReponseHttp repondre_requete(const RequeteHttp& requete, WifiRuntime& runtime, const SourcesStatiques& sources);

}  // namespace veldor::lan
