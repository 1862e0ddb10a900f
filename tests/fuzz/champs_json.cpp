// Any bytes as the JSON body of each sharing route, read the way the routes
// read their members.
#include "lan/champs_json.hpp"
#include "lan/routes_wifi.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lan = veldor::lan;

namespace {

// Drops nearly all results: the point is that each reader copes with a member of any type, or with
// none.
void lire_membres(const lan::json& objet, std::span<const std::string_view> champs) {
  for (const std::string_view champ : champs) {
    // A string_view promises no terminating zero, and the readers are given a C string.
    const std::string cle(champ);
    lan::membre(objet, cle.c_str());
    lan::texte_de(objet, cle.c_str());
    lan::texte_ou(objet, cle.c_str(), "x");
    lan::est_vrai(objet, cle.c_str());
    lan::entier_de(objet, cle.c_str());
    // No value is an accepted answer; a negative one traps, which ends the run on that input.
    if (const auto entier = lan::entier_positif_ou_nul(objet, cle.c_str()); entier && *entier < 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view corps(reinterpret_cast<const char*>(donnees), taille);
  constexpr std::array<std::string_view, 3> chemins{"/api/wifi/rejoindre", "/api/wifi/login", "/api/wifi/mutate"};
  constexpr std::array<std::string_view, 3> champs_enregistrement{"id", "version_enregistrement", "op_uuid"};
  for (const std::string_view chemin : chemins) {
    const lan::RouteApi* route = lan::trouver_route_api("POST", chemin);
    if (route == nullptr) __builtin_trap();
    const lan::json lu = lan::corps_json(corps, route->champs);
    // Bytes that are not valid JSON must still come back as an object, which the loop below relies
    // on.
    if (!lu.is_object()) __builtin_trap();
    for (const auto& [cle, valeur] : lu.items()) {
      // Only the members the route asked for are ever built.
      if (std::find(route->champs.begin(), route->champs.end(), cle) == route->champs.end()) __builtin_trap();
    }
    lire_membres(lu, route->champs);
    // "record" carries members of its own, and may itself be of any type.
    if (const lan::json* record = lan::membre(lu, "record")) lire_membres(*record, champs_enregistrement);
    // Nothing here catches exceptions, so a value that was read but cannot be written out again
    // ends the run.
    lu.dump();
  }
  return 0;
}
