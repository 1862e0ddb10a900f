#include "lan/routes_wifi.hpp"

#include <algorithm>
#include <array>

namespace veldor::lan {

namespace {

constexpr std::array<std::string_view, 1> champs_rejoindre{"code"};
constexpr std::array<std::string_view, 8> champs_connexion{
    "identifiant",     "pin_hash_hex",         "mot_de_passe_hash_hex", "code_invite",
    "nouveau_sel_hex", "nouveau_pin_hash_hex", "nouveau_mdp_hash_hex",  "device_label"};
constexpr std::array<std::string_view, 7> champs_mutation{"type",   "table",        "op_uuid", "force",
                                                          "record", "base_version", "id"};

const std::array<RouteApi, 8> routes{{
    {"GET", "/api/wifi/info", {}, false, route_info},
    {"GET", "/api/wifi/salt", {}, false, route_sel},
    {"POST", "/api/wifi/rejoindre", champs_rejoindre, false, route_rejoindre},
    {"POST", "/api/wifi/login", champs_connexion, false, route_connexion},
    {"GET", "/api/wifi/snapshot", {}, false, route_snapshot},
    {"POST", "/api/wifi/mutate", champs_mutation, true, route_mutation},
    {"POST", "/api/wifi/logout", {}, false, route_deconnexion},
    {"POST", chemin_piece_jointe, {}, true, nullptr, route_piece_jointe},
}};

}  // namespace

const RouteApi* trouver_route_api(std::string_view methode, std::string_view chemin) {
  for (const RouteApi& route : routes) {
    if (route.methode == methode && route.chemin == chemin) return &route;
  }
  return nullptr;
}

json corps_json(std::string_view corps, std::span<const std::string_view> champs) {
  if (champs.empty()) return json::object();
  // Records are copied and written recursively: a body nested deeper than
  // any record could be would exhaust a thread's stack, so it is read like
  // any other invalid body. Members no route reads are never built, so a
  // large body costs little more than its own bytes.
  constexpr int profondeur_maximale = 64;
  bool trop_profond = false;
  const json::parser_callback_t trier = [&](int profondeur, json::parse_event_t evenement, json& lu) {
    if (profondeur > profondeur_maximale) trop_profond = true;
    if (trop_profond) return false;
    if (profondeur == 0 && evenement == json::parse_event_t::array_start) return false;
    if (profondeur == 1 && evenement == json::parse_event_t::key) {
      return std::find(champs.begin(), champs.end(), lu.get_ref<const std::string&>()) != champs.end();
    }
    return true;
  };
  json lu = json::parse(corps, trier, false);
  return lu.is_object() && !trop_profond ? lu : json::object();
}

}  // namespace veldor::lan
