#include "lan/reponse.hpp"

namespace veldor::lan {

std::string_view phrase_raison(int code) {
  switch (code) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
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
    case 503:
      return "Service Unavailable";
    default:
      return "Internal Server Error";
  }
}

std::string entete_reponse(const ReponseHttp& reponse) {
  return "HTTP/1.1 " + std::to_string(reponse.code) + " " + std::string(phrase_raison(reponse.code)) +
         "\r\nContent-Type: " + reponse.type + "\r\nContent-Length: " + std::to_string(reponse.corps.size()) +
         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

std::string json_compact(const json& valeur) { return valeur.dump(-1, ' ', false, json::error_handler_t::replace); }

ReponseHttp reponse_json(int code, const json& valeur) { return {code, std::string(type_json), json_compact(valeur)}; }

ReponseHttp reponse_texte(int code, std::string corps) { return {code, "text/plain", std::move(corps)}; }

ReponseHttp refus(int code, std::string message) {
  return reponse_json(code, json{{"ok", false}, {"erreur", std::move(message)}});
}

}  // namespace veldor::lan
