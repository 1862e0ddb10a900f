// Time as the sharing API writes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace veldor::lan {

// Milliseconds since 1970-01-01 UTC.
using Horloge = std::function<std::int64_t()>;

// The system clock; a clock set before 1970 gives 0.
std::int64_t maintenant_ms();

// ISO-8601 UTC with milliseconds, e.g. "2026-03-01T08:05:09.042Z".
std::string horodatage_iso(std::int64_t ms);

}  // namespace veldor::lan
