/*
 * Reads the system clock as milliseconds and formats such a count as UTC text, using the C++20
 * calendar types rather than the C library's time zone functions. Both functions raise negative
 * values to 0.
 */
#include "lan/horloge.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace veldor::lan {

std::int64_t maintenant_ms() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return std::max<std::int64_t>(ms, 0);
}

std::string horodatage_iso(std::int64_t ms) {
  using namespace std::chrono;
  const sys_time<milliseconds> instant{milliseconds(std::max<std::int64_t>(ms, 0))};
  const auto jour = floor<days>(instant);
  const year_month_day date{jour};
  // What remains after whole days is the time of day: 90,061,007 ms is one day plus 3,661,007 ms,
  // giving "1970-01-02T01:01:01.007Z".
  const hh_mm_ss heure{instant - jour};
  char texte[32];
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(heure.hours().count()), static_cast<int>(heure.minutes().count()),
                static_cast<int>(heure.seconds().count()), static_cast<int>(heure.subseconds().count()));
  return texte;
}

}  // namespace veldor::lan
