/*
 * Turns base64 text into bytes by pushing 6 bits per character into an accumulator and taking a
 * byte out as soon as 8 are there.
 */
#include "host/commandes/base64.hpp"

namespace veldor::commandes {

namespace {

int valeur_sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool espace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

std::optional<std::string> decoder_base64(std::string_view texte) {
  std::string octets;
  octets.reserve(texte.size() / 4 * 3);
  unsigned int bits = 0;
  int nombre_bits = 0;
  for (const char c : texte) {
    if (espace(c)) continue;
    if (c == '=') break;
    const int sextet = valeur_sextet(c);
    if (sextet < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned int>(sextet);
    nombre_bits += 6;
    // At most 6 bits stay pending, so older ones may shift out of the accumulator. "TWE=" gives
    // 'M' after 12 bits, 'a' after 10, and drops the last 2.
    if (nombre_bits >= 8) {
      nombre_bits -= 8;
      octets += static_cast<char>((bits >> nombre_bits) & 0xFF);
    }
  }
  return octets;
}

}  // namespace veldor::commandes
