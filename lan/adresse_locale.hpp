// The machine's address on the local network, as shown to guests.
#pragma once

#include <cstdint>
#include <string>

namespace veldor::lan {

// Whether an IPv4 address (host byte order) can be shown to guests: not
// loopback (127.0.0.0/8), not 0.0.0.0, not link-local (169.254.0.0/16).
bool adresse_annoncable(std::uint32_t adresse);

// Dotted decimal text of an IPv4 address (host byte order).
std::string texte_ipv4(std::uint32_t adresse);

// Connects short-lived UDP sockets towards usual gateways (which only picks
// the outgoing route: nothing is sent) and keeps the first usable local
// address; "127.0.0.1" when none.
std::string detecter_ip_locale();

}  // namespace veldor::lan
