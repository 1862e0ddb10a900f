/*
 * Builds HTTP answers and turns them into bytes. The constructors here fill one ReponseHttp with a
 * status, a type and a body, encoder_gzip may then rewrite that body as a gzip stream, and
 * entete_reponse must come last, since the length and the encoding it prints depend on the final
 * body.
 */
#include "lan/reponse.hpp"

#include "lan/gzip.hpp"

namespace veldor::lan {

std::string_view phrase_raison(int code) {
  switch (code) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    case 421:
      return "Misdirected Request";
    case 429:
      return "Too Many Requests";
    case 503:
      return "Service Unavailable";
    default:
      return "Internal Server Error";
  }
}

// The view points into the buffer held by `partage`, so it must not outlive the answer. deflate()
// is dereferenced untested because encoder_gzip sets `encodage` only once it has seen a non-null
// result.
std::string_view ReponseHttp::octets_partages() const {
  if (!partage) return {};
  return encodage.empty() ? std::string_view(partage->octets()) : std::string_view(partage->deflate()->octets);
}

std::string ReponseHttp::octets() const { return corps + std::string(octets_partages()) + fin; }

std::string entete_reponse(const ReponseHttp& reponse) {
  const std::string encodage = reponse.encodage.empty() ? "" : "\r\nContent-Encoding: " + reponse.encodage;
  const std::string etiquette = reponse.etiquette.empty() ? "" : "\r\nETag: " + reponse.etiquette;
  return "HTTP/1.1 " + std::to_string(reponse.code) + " " + std::string(phrase_raison(reponse.code)) +
         "\r\nContent-Type: " + reponse.type + "\r\nContent-Length: " + std::to_string(reponse.taille()) + encodage +
         etiquette + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

// With the replace handler, invalid UTF-8 becomes U+FFFD in the output; the library's default
// would throw instead.
std::string json_compact(const json& valeur) { return valeur.dump(-1, ' ', false, json::error_handler_t::replace); }

namespace {

ReponseHttp reponse(int code, std::string type, std::string corps) {
  ReponseHttp reponse;
  reponse.code = code;
  reponse.type = std::move(type);
  reponse.corps = std::move(corps);
  return reponse;
}

}  // namespace

ReponseHttp reponse_json(int code, const json& valeur) { return reponse(code, std::string(type_json), json_compact(valeur)); }

ReponseHttp reponse_partagee(std::string type, Partage partage, std::string debut) {
  ReponseHttp partagee = reponse(200, std::move(type), std::move(debut));
  partagee.partage = std::move(partage);
  return partagee;
}

ReponseHttp reponse_texte(int code, std::string corps) { return reponse(code, "text/plain", std::move(corps)); }

ReponseHttp refus(int code, std::string message) {
  return reponse_json(code, json{{"ok", false}, {"erreur", std::move(message)}});
}

ReponseHttp encoder_gzip(ReponseHttp reponse) {
  // An answer already encoded, or with bytes after the shared part, passes through unchanged, so a
  // second call has no effect.
  if (!reponse.partage || !reponse.encodage.empty() || !reponse.fin.empty()) return reponse;
  const Deflate* deflate = reponse.partage->deflate();
  if (deflate == nullptr) return reponse;
  // The answer's own bytes go first as stored blocks; the shared bytes were
  // deflated once, on their own, so the blocks simply follow.
  const std::size_t taille_partage = reponse.partage->octets().size();
  // The checksum and the size both describe the uncompressed body, so they are taken before
  // `corps` is replaced by its gzip opening.
  const std::uint32_t crc = crc32_enchaine(crc32_de(reponse.corps), deflate->crc, taille_partage);
  reponse.fin = fin_gzip(crc, reponse.corps.size() + taille_partage);
  reponse.corps = debut_gzip(reponse.corps);
  reponse.encodage = "gzip";
  return reponse;
}

}  // namespace veldor::lan
