// Reading one HTTP request from a guest's connection, with the server's limits.
#pragma once

#include "lan/socket.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace veldor::lan {

inline constexpr std::size_t taille_max_entete = 65535;  // bytes without the empty line
inline constexpr std::size_t taille_max_corps = 4194304;
inline constexpr std::size_t taille_morceau = 4096;

struct RequeteHttp {
  std::string methode;  // upper case
  std::string chemin;   // percent-decoded
  std::string requete;  // raw text after the first "?"
  std::string jeton;    // bearer token, possibly empty
  std::size_t longueur_annoncee = 0;
  std::string corps;
};

// "+" becomes a space and "%XY" the byte XY; the result is read as UTF-8.
std::string decoder_pourcent(std::string_view texte);

// Decimal digits with an optional "+"; anything else, or an overflow, gives 0;
// values above the body cap are lowered to it.
std::size_t lire_longueur_contenu(std::string_view valeur);

// The token of a "Bearer " (or "bearer ") value; nothing for any other scheme.
std::optional<std::string> jeton_bearer(std::string_view valeur);

// The request line and the header lines (the block before the empty line);
// nothing when the request line has fewer than two words.
std::optional<RequeteHttp> analyser_entete(std::string_view bloc);

// Reads the header block, then the announced body. Nothing when the
// connection closes, fails, times out or sends an oversized header block:
// such a connection gets no answer.
std::optional<RequeteHttp> lire_requete(Socket& connexion);

}  // namespace veldor::lan
