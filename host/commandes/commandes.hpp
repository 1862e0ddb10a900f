// The eight native commands the page can call, with their arguments.
#pragma once

#include "socle/pont/repartiteur.hpp"
#include "lan/statique.hpp"
#include "lan/wifi_runtime.hpp"

#include <memory>

namespace veldor::commandes {

void enregistrer_commandes(pont::RepartiteurCommandes& repartiteur, std::shared_ptr<lan::WifiRuntime> runtime,
                           lan::SourcesStatiques sources = {});

}  // namespace veldor::commandes
