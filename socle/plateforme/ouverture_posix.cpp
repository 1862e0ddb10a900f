// Linux: xdg-open, started directly (argument vector, no shell), in its own
// session and with its output discarded, then reaped on a detached thread so
// that no zombie is left behind.
#include "socle/plateforme/ouverture.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <system_error>
#include <thread>

extern char** environ;

namespace veldor::plateforme {

namespace {

class ActionsLancement {
 public:
  ActionsLancement() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attributs_);
    sigset_t aucun;
    sigemptyset(&aucun);
    posix_spawnattr_setsigmask(&attributs_, &aucun);
    posix_spawnattr_setflags(&attributs_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  }
  ~ActionsLancement() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributs_);
  }
  ActionsLancement(const ActionsLancement&) = delete;
  ActionsLancement& operator=(const ActionsLancement&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributs() const { return &attributs_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributs_;
};

}  // namespace

std::optional<std::string> ouvrir_avec_shell(const std::string& cible) {
  std::string programme = "xdg-open";
  std::string argument = cible;
  char* arguments[] = {programme.data(), argument.data(), nullptr};
  const ActionsLancement lancement;
  pid_t enfant = 0;
  const int erreur =
      posix_spawnp(&enfant, programme.c_str(), lancement.actions(), lancement.attributs(), arguments, environ);
  if (erreur != 0) return std::error_code(erreur, std::generic_category()).message();
  try {
    std::thread([enfant] { waitpid(enfant, nullptr, 0); }).detach();
  } catch (const std::system_error&) {
    // The opener is running all the same; only its exit status stays unread.
  }
  return std::nullopt;
}

}  // namespace veldor::plateforme
