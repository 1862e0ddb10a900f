#include "lan/traitement.hpp"

#include "lan/hote.hpp"
#include "lan/routes_wifi.hpp"
#include "lan/sessions.hpp"

#include <exception>
#include <mutex>

namespace veldor::lan {

namespace {

bool session_connue_verrouillee(WifiRuntime& runtime, std::string_view jeton) {
  std::lock_guard verrou(runtime.verrou);
  return session_connue(runtime.etat, jeton);
}

// The body is read without the lock; the lock is held only while the route
// reads or changes the state, so a slow or large request never holds up the others.
ReponseHttp repondre_api(const RouteApi& route, const RequeteHttp& requete, WifiRuntime& runtime) {
  DemandeApi demande{requete.requete, requete.jeton, json::object(), requete.adresse_client,
                     requete.etiquette_connue, requete.corps, requete.longueur_refusee};
  try {
    if (route.traiter_hors_verrou != nullptr) return route.traiter_hors_verrou(runtime, demande);
    if (!route.session_requise || session_connue_verrouillee(runtime, requete.jeton)) {
      demande.corps = corps_json(requete.corps, route.champs);
    }
    std::lock_guard verrou(runtime.verrou);
    return route.traiter(runtime.etat, demande, runtime.horloge());
  } catch (const std::exception&) {
    return refus(500, "Erreur interne du serveur Wi-Fi.");
  }
}

// A request without Host comes from no browser, so from no rebinding page.
// The address the connection reached is looked at first, without the lock.
bool hote_accepte(const RequeteHttp& requete, WifiRuntime& runtime) {
  if (!requete.hote) return true;
  if (designe_cette_machine(*requete.hote, requete.adresse_locale)) return true;
  std::lock_guard verrou(runtime.verrou);
  return designe_cette_machine(*requete.hote, runtime.etat.adresse);
}

ReponseHttp repondre_sans_encodage(const RequeteHttp& requete, WifiRuntime& runtime,
                                   const SourcesStatiques& sources) {
  if (!hote_accepte(requete, runtime)) return reponse_texte(421, "Misdirected Request");
  if (requete.methode == "OPTIONS") return reponse_texte(204, "");
  if (const RouteApi* route = trouver_route_api(requete.methode, requete.chemin)) {
    return repondre_api(*route, requete, runtime);
  }
  if (requete.methode == "GET" || requete.methode == "HEAD") return servir_statique(requete.chemin, sources);
  return reponse_texte(405, "Method Not Allowed");
}

}  // namespace

// Compressed after the lock is released: the first request of a new
// snapshot compresses it, the others reuse it.
ReponseHttp repondre_requete(const RequeteHttp& requete, WifiRuntime& runtime, const SourcesStatiques& sources) {
  ReponseHttp reponse = repondre_sans_encodage(requete, runtime, sources);
  return requete.accepte_gzip ? encoder_gzip(std::move(reponse)) : reponse;
}

}  // namespace veldor::lan
