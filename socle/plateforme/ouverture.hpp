// Opening a file or a link with the user's default program.
#pragma once

#include <optional>
#include <string>

namespace veldor::plateforme {

// Starts the desktop's opener on `cible` without waiting for it. The target
// travels as one argument: no command interpreter ever reads it. Answers the
// system's description of the failure when the opener cannot be started.
std::optional<std::string> ouvrir_avec_shell(const std::string& cible);

}  // namespace veldor::plateforme
