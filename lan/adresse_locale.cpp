#include "lan/adresse_locale.hpp"

#include "lan/socket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <optional>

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

sockaddr_in adresse_ipv4(const char* texte, std::uint16_t port) {
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  inet_pton(AF_INET, texte, &adresse.sin_addr);
  return adresse;
}

std::optional<std::string> adresse_vers(const Cible& cible) {
  Socket udp(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!udp.valide()) return std::nullopt;
  const sockaddr_in locale = adresse_ipv4("0.0.0.0", 0);
  if (::bind(udp.descripteur(), reinterpret_cast<const sockaddr*>(&locale), sizeof locale) != 0) return std::nullopt;
  const sockaddr_in distante = adresse_ipv4(cible.adresse, cible.port);
  if (::connect(udp.descripteur(), reinterpret_cast<const sockaddr*>(&distante), sizeof distante) != 0) {
    return std::nullopt;
  }
  sockaddr_in choisie{};
  socklen_t taille = sizeof choisie;
  if (::getsockname(udp.descripteur(), reinterpret_cast<sockaddr*>(&choisie), &taille) != 0 ||
      choisie.sin_family != AF_INET || !adresse_annoncable(ntohl(choisie.sin_addr.s_addr))) {
    return std::nullopt;
  }
  char texte[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &choisie.sin_addr, texte, sizeof texte) == nullptr) return std::nullopt;
  return std::string(texte);
}

}  // namespace

bool adresse_annoncable(std::uint32_t adresse) {
  const bool boucle_locale = (adresse >> 24) == 127;
  const bool lien_local = (adresse >> 16) == ((169u << 8) | 254u);
  return adresse != 0 && !boucle_locale && !lien_local;
}

std::string detecter_ip_locale() {
  for (const Cible& cible : cibles) {
    if (auto adresse = adresse_vers(cible)) return *adresse;
  }
  return "127.0.0.1";
}

}  // namespace veldor::lan
