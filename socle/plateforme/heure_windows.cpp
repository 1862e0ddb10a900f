#include "socle/plateforme/heure.hpp"

#include <ctime>

namespace veldor::plateforme {

HeureLocale heure_locale(std::int64_t ms) {
  ::_tzset();  // picks up a TZ variable set since the last call
  const std::time_t secondes = static_cast<std::time_t>(ms / 1000);
  std::tm champs{};
  if (::localtime_s(&champs, &secondes) != 0) return {};
  return {champs.tm_hour, champs.tm_min};
}

}  // namespace veldor::plateforme
