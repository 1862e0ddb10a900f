// The JSON routes of the sharing API. Each runs with the state's lock held.
#pragma once

#include "lan/reponse.hpp"
#include "lan/requete.hpp"
#include "lan/wifi_runtime.hpp"

#include <cstdint>
#include <string_view>

namespace veldor::lan {

using RouteApi = ReponseHttp (*)(WifiState& etat, const RequeteHttp& requete, std::int64_t maintenant);

// The route of this exact method and path; nullptr when there is none.
RouteApi trouver_route_api(std::string_view methode, std::string_view chemin);

// The body as a JSON object; a missing or invalid body counts as an empty object.
json corps_json(const RequeteHttp& requete);

// Information, sign-in and sign-out (routes_acces.cpp).
ReponseHttp route_info(WifiState& etat, const RequeteHttp& requete, std::int64_t maintenant);
ReponseHttp route_sel(WifiState& etat, const RequeteHttp& requete, std::int64_t maintenant);
ReponseHttp route_rejoindre(WifiState& etat, const RequeteHttp& requete, std::int64_t maintenant);
ReponseHttp route_connexion(WifiState& etat, const RequeteHttp& requete, std::int64_t maintenant);
ReponseHttp route_deconnexion(WifiState& etat, const RequeteHttp& requete, std::int64_t maintenant);

// The guest's data (routes_donnees.cpp).
ReponseHttp route_snapshot(WifiState& etat, const RequeteHttp& requete, std::int64_t maintenant);
ReponseHttp route_mutation(WifiState& etat, const RequeteHttp& requete, std::int64_t maintenant);

}  // namespace veldor::lan
