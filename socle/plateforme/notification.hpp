// A notification of the desktop, and the click on it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace veldor::plateforme {

// Shows a notification through the desktop's notification service; a new one
// takes the place of the previous one. Answers the reason in French when
// none could be shown.
std::optional<std::string> envoyer_notification(const std::string& titre, const std::string& corps);

// Runs `action` on the calling thread's main loop whenever the person clicks
// a notification sent by envoyer_notification. Call it from the thread whose
// loop runs (the window's); without a session bus it does nothing.
void ecouter_clics_notification(std::function<void()> action);

}  // namespace veldor::plateforme
