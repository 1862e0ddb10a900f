// The Host header of a request: a page of another site whose name was made to
// point at this machine (DNS rebinding) names that site, never this machine.
#pragma once

#include <string_view>

namespace veldor::lan {

// Whether `hote` (with or without ":port") names this machine: "localhost",
// an IPv4 literal in 127.0.0.0/8 or equal to `adresse` (dotted IPv4 of this
// machine), or the bracketed IPv6 loopback or IPv4-mapped form of those.
bool designe_cette_machine(std::string_view hote, std::string_view adresse);

}  // namespace veldor::lan
