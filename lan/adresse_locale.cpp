/*
 * Finds the address to announce by asking which local address the system would use towards each
 * target in turn.
 */
#include "lan/adresse_locale.hpp"

#include "lan/socket.hpp"

#include <array>

namespace veldor::lan {

namespace {

struct Cible {
  const char* adresse;
  std::uint16_t port;
};

constexpr std::array<Cible, 7> cibles{{
    {"192.168.1.1", 80},
    {"192.168.0.1", 80},
    {"192.168.137.1", 80},
    {"192.168.43.1", 80},
    {"10.0.0.1", 80},
    {"172.16.0.1", 80},
    {"8.8.8.8", 80},
}};

}  // namespace

// Each byte is shifted down and masked: 0xC0A8010A gives 192, 168, 1 and 10.
std::string texte_ipv4(std::uint32_t adresse) {
  return std::to_string(adresse >> 24) + "." + std::to_string((adresse >> 16) & 0xFF) + "." +
         std::to_string((adresse >> 8) & 0xFF) + "." + std::to_string(adresse & 0xFF);
}

bool adresse_annoncable(std::uint32_t adresse) {
  const bool boucle_locale = (adresse >> 24) == 127;
  const bool lien_local = (adresse >> 16) == ((169u << 8) | 254u);
  return adresse != 0 && !boucle_locale && !lien_local;
}

std::string detecter_ip_locale() {
  // Order matters: the first usable answer wins, so private network gateways come before the
  // public address.
  for (const Cible& cible : cibles) {
    const auto adresse = adresse_locale_vers(cible.adresse, cible.port);
    if (adresse && adresse_annoncable(*adresse)) return texte_ipv4(*adresse);
  }
  return "127.0.0.1";
}

}  // namespace veldor::lan
