// One HTTP answer: a fixed head, then the body.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace veldor::lan {

using json = nlohmann::json;

inline constexpr std::string_view type_json = "application/json; charset=utf-8";

struct ReponseHttp {
  int code = 200;
  std::string type;
  std::string corps;
};

std::string_view phrase_raison(int code);

// "HTTP/1.1 {code} {reason}" and the four headers the server ever sends.
std::string entete_reponse(const ReponseHttp& reponse);

// Compact JSON, keys in ascending byte order.
std::string json_compact(const json& valeur);

ReponseHttp reponse_json(int code, const json& valeur);
ReponseHttp reponse_texte(int code, std::string corps);

// {"erreur": message, "ok": false}
ReponseHttp refus(int code, std::string message);

}  // namespace veldor::lan
