#include "lan/connexion.hpp"

#include "lan/requete.hpp"
#include "lan/routes_wifi.hpp"

#include <exception>
#include <mutex>

namespace veldor::lan {

namespace {

constexpr std::chrono::seconds delai_connexion{5};

// The state stays locked until the answer is written, so that no other
// request or command sees it between the change and the answer.
void repondre_api(Socket& connexion, RouteApi route, const RequeteHttp& requete, WifiRuntime& runtime) {
  std::lock_guard verrou(runtime.verrou);
  ReponseHttp reponse;
  try {
    reponse = route(runtime.etat, requete, runtime.horloge());
  } catch (const std::exception&) {
    reponse = refus(500, "Erreur interne du serveur Wi-Fi.");
  }
  ecrire_reponse(connexion, reponse);
}

}  // namespace

void traiter_connexion(Socket connexion, WifiRuntime& runtime, const SourcesStatiques& sources) {
  connexion.definir_delais(delai_connexion);
  const auto requete = lire_requete(connexion);
  if (!requete) return;
  if (requete->methode == "OPTIONS") {
    ecrire_reponse(connexion, reponse_texte(204, ""));
  } else if (const RouteApi route = trouver_route_api(requete->methode, requete->chemin)) {
    repondre_api(connexion, route, *requete, runtime);
  } else if (requete->methode == "GET" || requete->methode == "HEAD") {
    ecrire_reponse(connexion, servir_statique(requete->chemin, sources));
  } else {
    ecrire_reponse(connexion, reponse_texte(405, "Method Not Allowed"));
  }
}

}  // namespace veldor::lan
