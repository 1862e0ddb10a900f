// One HTTP answer: a fixed head, then the body.
#pragma once

#include "lan/tampon_partage.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace veldor::lan {

using json = nlohmann::json;

inline constexpr std::string_view type_json = "application/json; charset=utf-8";

// The body is `corps`, then the shared bytes, then `fin`.
struct ReponseHttp {
  int code = 200;
  std::string type;
  std::string corps;
  Partage partage;        // bytes many answers share; may be null
  std::string encodage;   // Content-Encoding; empty when the body is sent as it is
  std::string etiquette;  // ETag; empty when the answer has none
  std::string fin;

  // The shared bytes as sent: deflated once the answer is gzip-encoded.
  std::string_view octets_partages() const;
  std::size_t taille() const { return corps.size() + octets_partages().size() + fin.size(); }
  std::string octets() const;
};

std::string_view phrase_raison(int code);

// "HTTP/1.1 {code} {reason}" and the four headers the server always sends,
// plus Content-Encoding for a client that accepts gzip, and ETag when set.
std::string entete_reponse(const ReponseHttp& reponse);

// Compact JSON, keys in ascending byte order.
std::string json_compact(const json& valeur);

ReponseHttp reponse_json(int code, const json& valeur);
// Shared bytes, after `debut` when given.
ReponseHttp reponse_partagee(std::string type, Partage partage, std::string debut = "");
ReponseHttp reponse_texte(int code, std::string corps);

// {"erreur": message, "ok": false}
ReponseHttp refus(int code, std::string message);

// The same body as a gzip member, when it has shared bytes that compress;
// otherwise the answer unchanged.
ReponseHttp encoder_gzip(ReponseHttp reponse);

}  // namespace veldor::lan
