// The JSON routes of the sharing API. The body is read before the state's
// lock is taken; each route then runs with the lock held.
#pragma once

#include "lan/reponse.hpp"
#include "lan/requete.hpp"
#include "lan/wifi_runtime.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace veldor::lan {

// What a route reads of its request.
struct DemandeApi {
  std::string_view requete;  // raw query
  std::string_view jeton;    // bearer token
  json corps = json::object();  // the members of the body the route reads
  std::string_view adresse_client{};  // dotted IPv4 of the peer; empty when unknown
  std::string_view etiquette_connue{};  // If-None-Match: the snapshot the guest already holds
  std::string_view octets{};  // the raw body
  std::size_t longueur_refusee = 0;  // a body announced above its cap, left unread
};

using TraitementApi = ReponseHttp (*)(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant);
// A route with slow work besides the state's: it takes the lock itself, only around that state.
using TraitementRuntime = ReponseHttp (*)(WifiRuntime& runtime, const DemandeApi& demande);

struct RouteApi {
  std::string_view methode;
  std::string_view chemin;
  // Members of the body the route reads; every other member is skipped unread.
  std::span<const std::string_view> champs;
  // The route answers nothing but a refusal without a known session, so its
  // body is read only once the token is known.
  bool session_requise = false;
  TraitementApi traiter = nullptr;
  TraitementRuntime traiter_hors_verrou = nullptr;  // in place of `traiter`
};

// The route of this exact method and path; nullptr when there is none.
const RouteApi* trouver_route_api(std::string_view methode, std::string_view chemin);

// The listed members of a JSON object body. A missing or invalid body, or
// one nested deeper than any record, counts as an empty object.
json corps_json(std::string_view corps, std::span<const std::string_view> champs);

// Information, sign-in and sign-out (routes_acces.cpp).
ReponseHttp route_info(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant);
ReponseHttp route_sel(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant);
ReponseHttp route_rejoindre(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant);
ReponseHttp route_connexion(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant);
ReponseHttp route_deconnexion(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant);

// The guest's data (routes_donnees.cpp).
ReponseHttp route_snapshot(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant);
ReponseHttp route_mutation(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant);

// A file attached to a record (routes_pieces.cpp).
ReponseHttp route_piece_jointe(WifiRuntime& runtime, const DemandeApi& demande);

}  // namespace veldor::lan
