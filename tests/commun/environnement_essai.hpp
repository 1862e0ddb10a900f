// Environment variables for the tests, in UTF-8 on every system (Windows:
// through its UTF-16 environment, so that accented folder names survive).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace essai {

std::optional<std::string> lire_variable(const std::string& nom);

// Without a value the variable is removed.
void definir_variable(const std::string& nom, const std::optional<std::string>& valeur);

// Sets or removes environment variables for one test, then puts them back.
class Environnement {
 public:
  Environnement() = default;
  ~Environnement();
  Environnement(const Environnement&) = delete;
  Environnement& operator=(const Environnement&) = delete;
  void definir(const std::string& nom, const std::optional<std::string>& valeur);

 private:
  std::map<std::string, std::optional<std::string>> anciennes_;
};

}  // namespace essai
