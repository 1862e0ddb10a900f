#include "lan/routes_wifi.hpp"

#include <array>

namespace veldor::lan {

namespace {

struct Route {
  std::string_view methode;
  std::string_view chemin;
  RouteApi traiter;
};

constexpr std::array<Route, 7> routes{{
    {"GET", "/api/wifi/info", route_info},
    {"GET", "/api/wifi/salt", route_sel},
    {"POST", "/api/wifi/rejoindre", route_rejoindre},
    {"POST", "/api/wifi/login", route_connexion},
    {"GET", "/api/wifi/snapshot", route_snapshot},
    {"POST", "/api/wifi/mutate", route_mutation},
    {"POST", "/api/wifi/logout", route_deconnexion},
}};

}  // namespace

RouteApi trouver_route_api(std::string_view methode, std::string_view chemin) {
  for (const Route& route : routes) {
    if (route.methode == methode && route.chemin == chemin) return route.traiter;
  }
  return nullptr;
}

json corps_json(const RequeteHttp& requete) {
  // Records are copied and written recursively: a body nested deeper than
  // any record could be would exhaust a connection thread's stack, so it is
  // read like any other invalid body.
  constexpr int profondeur_maximale = 64;
  bool trop_profond = false;
  const json::parser_callback_t surveiller = [&](int profondeur, json::parse_event_t, json&) {
    if (profondeur > profondeur_maximale) trop_profond = true;
    return !trop_profond;
  };
  json corps = json::parse(requete.corps, surveiller, false);
  return corps.is_object() && !trop_profond ? corps : json::object();
}

}  // namespace veldor::lan
