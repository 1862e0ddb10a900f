// The time of day as the machine's own clock shows it (its time zone).
#pragma once

#include <cstdint>

namespace veldor::plateforme {

struct HeureLocale {
  int heures = 0;
  int minutes = 0;
};

// The local time of day of an instant given in milliseconds since
// 1970-01-01 UTC; the time zone is read again at every call.
HeureLocale heure_locale(std::int64_t ms);

}  // namespace veldor::plateforme
