/*
 * Shows nothing: each request to notify gets a fixed French reason, and click actions are dropped
 * unrun.
 */
#include "socle/plateforme/notification.hpp"

namespace veldor::plateforme {

std::optional<std::string> envoyer_notification(const std::string&, const std::string&) {
  return "Les notifications du bureau ne sont pas disponibles sous Windows.";
}

void ecouter_clics_notification(std::function<void()>) {}

}  // namespace veldor::plateforme
