#include "socle/plateforme/heure.hpp"

#include <ctime>

namespace veldor::plateforme {

HeureLocale heure_locale(std::int64_t ms) {
  ::tzset();  // localtime_r alone may keep a zone read long ago
  const std::time_t secondes = static_cast<std::time_t>(ms / 1000);
  std::tm champs{};
  if (::localtime_r(&secondes, &champs) == nullptr) return {};
  return {champs.tm_hour, champs.tm_min};
}

}  // namespace veldor::plateforme
