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
  json corps = json::parse(requete.corps, nullptr, false);
  return corps.is_object() ? corps : json::object();
}

}  // namespace veldor::lan
