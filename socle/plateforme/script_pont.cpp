/*
 * Makes a fresh hex key, writes it into the bridge script, and accepts back only messages that
 * begin with that key and a line break.
 */
#include "socle/plateforme/script_pont.hpp"

#include "socle/plateforme/aleatoire.hpp"

#include <array>

namespace veldor::plateforme {

namespace {

constexpr std::string_view marque_cle = "__CLE_PONT__";

}  // namespace

std::string nouvelle_cle_pont() {
  std::array<unsigned char, 16> octets{};
  octets_aleatoires(octets);
  constexpr std::string_view chiffres = "0123456789abcdef";
  std::string cle;
  for (const unsigned char octet : octets) {
    // High half first: 0x4f gives "4f", and 16 bytes give 32 characters.
    cle += chiffres[octet >> 4];
    cle += chiffres[octet & 0x0f];
  }
  return cle;
}

std::string script_pont_avec_cle(std::string_view cle) {
  std::string script(script_pont);
  script.replace(script.find(marque_cle), marque_cle.size(), cle);
  return script;
}

std::optional<std::string_view> appel_du_cadre_principal(std::string_view message, std::string_view cle) {
  // An empty key is refused, or else a message starting with a line break would match. At least
  // one character must follow the separator.
  if (cle.empty() || message.size() <= cle.size() + 1 || !message.starts_with(cle) || message[cle.size()] != '\n') {
    return std::nullopt;
  }
  return message.substr(cle.size() + 1);
}

}  // namespace veldor::plateforme
