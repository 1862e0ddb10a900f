/*
 * Splits a Host value into name and port, then compares the name with the few forms that mean this
 * machine. Addresses are compared as 32-bit numbers after a strict parse, and whatever does not
 * parse is refused. No name is resolved: apart from "localhost", only literal addresses can match.
 */
#include "lan/hote.hpp"

#include "lan/texte.hpp"

#include <cstdint>
#include <optional>

namespace veldor::lan {

namespace {

bool chiffres(std::string_view texte, std::size_t max) {
  return !texte.empty() && texte.size() <= max && texte.find_first_not_of("0123456789") == std::string_view::npos;
}

// Strict dotted decimal: four numbers of 1 to 3 digits, each at most 255.
std::optional<std::uint32_t> lire_ipv4(std::string_view texte) {
  std::uint32_t adresse = 0;
  for (int rang = 0; rang < 4; ++rang) {
    // The fourth part takes all the rest, so extra text fails the digit test: in "1.2.3.4.5" it is
    // "4.5".
    const std::size_t point = rang < 3 ? texte.find('.') : texte.size();
    if (point == std::string_view::npos) return std::nullopt;
    const std::string_view partie = texte.substr(0, point);
    // A leading zero reads as octal to some parsers: another address.
    if (!chiffres(partie, 3) || (partie.size() > 1 && partie[0] == '0')) return std::nullopt;
    // One to three digits are certain here, so stoul cannot throw.
    const unsigned valeur = static_cast<unsigned>(std::stoul(std::string(partie)));
    if (valeur > 255) return std::nullopt;
    adresse = (adresse << 8) | valeur;
    texte.remove_prefix(rang < 3 ? point + 1 : point);
  }
  return adresse;
}

bool ipv4_de_cette_machine(std::string_view texte, std::string_view adresse) {
  const auto lue = lire_ipv4(texte);
  if (!lue) return false;
  if ((*lue >> 24) == 127) return true;
  // If adresse itself is not strict IPv4, only the loopback range is accepted.
  const auto attendue = lire_ipv4(adresse);
  return attendue && *lue == *attendue;
}

}  // namespace

bool designe_cette_machine(std::string_view hote, std::string_view adresse) {
  std::string_view nom = hote;
  std::string_view port;
  if (hote.starts_with('[')) {
    const std::size_t fin = hote.find(']');
    if (fin == std::string_view::npos) return false;
    nom = hote.substr(1, fin - 1);
    const std::string_view reste = hote.substr(fin + 1);
    if (!reste.empty() && !reste.starts_with(':')) return false;
    port = reste.empty() ? std::string_view() : reste.substr(1);
  } else if (const std::size_t deux_points = hote.find(':'); deux_points != std::string_view::npos) {
    // Cut at the first colon, so an IPv6 address without brackets fails: "::1" gives an empty name
    // and the port ":1".
    nom = hote.substr(0, deux_points);
    port = hote.substr(deux_points + 1);
  }
  // A null data pointer means no port was written. "localhost:" has an empty port that is not
  // null, and is refused. Only the digits and their count are checked, not the range.
  if (port.data() != nullptr && !chiffres(port, 5)) return false;
  const std::string minuscule = minuscules(nom);
  if (hote.starts_with('[')) {
    // The server listens on IPv4 only: the loopback, or an IPv4 written the IPv6 way.
    if (minuscule == "::1") return true;
    return minuscule.starts_with("::ffff:") && ipv4_de_cette_machine(std::string_view(minuscule).substr(7), adresse);
  }
  return minuscule == "localhost" || ipv4_de_cette_machine(minuscule, adresse);
}

}  // namespace veldor::lan
