/*
 * Decides which guest sessions are alive and ends the others, over the JSON lists held in the
 * WifiState. At sign-in borner_sessions makes room and nouvelle_session builds the record;
 * valider_session then checks the token of a request and renews its activity. Liveness rests on
 * the revoked flag, the expiry and the last activity, and a time that cannot be read counts as
 * ended. No lock is taken here, so callers must hold the one that guards the state.
 */
#include "lan/sessions.hpp"

#include "lan/champs_json.hpp"
#include "lan/jetons.hpp"

#include <algorithm>

namespace veldor::lan {

namespace {

// Missing activity counts as idle beyond any limit; activity in the future counts as none.
// Written without subtracting the stored time, which may be any integer
// read back from the state file.
bool trop_inactive(const json& session, std::int64_t maintenant) {
  const auto derniere = entier_de(session, "derniere_activite_ms");
  if (!derniere) return true;
  // With now at 1,000,000 ms, activity at 700,000 still counts and 699,999 does not.
  return *derniere < maintenant - inactivite_max_ms;
}

// Past its 24 hours: no request can use it any more.
bool perimee(const json& session, std::int64_t maintenant) {
  const auto expiration = entier_de(session, "expire_le_ms");
  return !expiration || *expiration < maintenant;
}

// Tests the times as well as the flag, since a session that runs out stays unflagged until a
// request presents its token.
bool terminee(const json& session, std::int64_t maintenant) {
  const auto expiration = entier_de(session, "expire_le_ms");
  return est_vrai(session, "revoquee") || !expiration || *expiration <= maintenant ||
         trop_inactive(session, maintenant);
}

}  // namespace

bool compte_actif(const json& compte) { return est_vrai(compte, "actif"); }

// The pointer leads into `comptes` and holds only until that vector changes.
const json* compte_par_id(const std::vector<json>& comptes, std::string_view id) {
  const auto it = std::find_if(comptes.begin(), comptes.end(),
                               [&](const json& compte) { return compte.is_object() && texte_de(compte, "id") == id; });
  return it == comptes.end() ? nullptr : &*it;
}

json vue_compte(const json& compte) {
  json vue = compte;
  if (vue.is_object()) {
    for (const char* secret : {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex"}) vue.erase(secret);
  }
  return vue;
}

json sessions_actives(const WifiState& etat, std::int64_t maintenant) {
  json actives = json::array();
  for (const json& session : etat.sessions) {
    if (!terminee(session, maintenant)) actives.push_back(session);
  }
  return actives;
}

void borner_sessions(WifiState& etat, std::string_view compte_id, std::int64_t maintenant) {
  std::erase_if(etat.sessions, [&](const json& session) { return perimee(session, maintenant); });
  std::vector<json*> vivantes;
  for (json& session : etat.sessions) {
    if (!terminee(session, maintenant) && texte_de(session, "compte_id") == compte_id) vivantes.push_back(&session);
  }
  // Leaves nine, so that the session about to begin is the tenth: with 10 live ones the first is
  // revoked, with 12 the first three. The pointers lead into etat.sessions, which must not be
  // resized before this loop ends.
  for (std::size_t i = 0; i + sessions_vivantes_par_compte <= vivantes.size(); ++i) (*vivantes[i])["revoquee"] = true;
  // Counted after the revocations above, so that they take part in the limit.
  std::size_t terminees = static_cast<std::size_t>(std::count_if(
      etat.sessions.begin(), etat.sessions.end(), [&](const json& session) { return terminee(session, maintenant); }));
  std::vector<json> gardees;
  gardees.reserve(etat.sessions.size());
  for (json& session : etat.sessions) {
    // With 203 ended sessions, the first three met are dropped and the other 200 kept in order.
    if (terminees > sessions_terminees_gardees && terminee(session, maintenant)) {
      --terminees;  // the oldest ended ones go first
      continue;
    }
    gardees.push_back(std::move(session));
  }
  etat.sessions = std::move(gardees);
}

// The expiry is set once, at sign-in: valider_session renews only the activity.
json nouvelle_session(const json& compte, std::string appareil, std::int64_t maintenant) {
  return json{
      {"token", generer_jeton()},
      {"compte_id", texte_de(compte, "id")},
      {"identifiant", texte_de(compte, "identifiant")},
      {"nom_complet", texte_de(compte, "nom_complet")},
      {"role", texte_ou(compte, "role", "operateur")},
      {"device_label", std::move(appareil)},
      {"cree_le_ms", maintenant},
      {"derniere_activite_ms", maintenant},
      {"expire_le_ms", maintenant + duree_max_session_ms},
      {"revoquee", false},
  };
}

std::variant<SessionValide, ReponseHttp> valider_session(WifiState& etat, std::string_view jeton,
                                                         std::int64_t maintenant) {
  if (jeton.empty()) return refus(401, "Jeton de session manquant.");
  const auto it = std::find_if(etat.sessions.begin(), etat.sessions.end(),
                               [&](const json& session) { return secrets_egaux(texte_de(session, "token"), jeton); });
  if (it == etat.sessions.end()) return refus(401, "Session inconnue ou expirée.");
  json& session = *it;
  if (est_vrai(session, "revoquee")) return refus(401, "Session révoquée par le Propriétaire.");
  const auto expiration = entier_de(session, "expire_le_ms");
  if (!expiration || *expiration < maintenant) {
    session["revoquee"] = true;
    return refus(401, "Session expirée (durée maximale de 24 heures atteinte).");
  }
  if (trop_inactive(session, maintenant)) {
    session["revoquee"] = true;
    return refus(401, "Session expirée après 5 minutes d'inactivité.");
  }
  // Looked up afresh at each check, so a deactivated account loses its open sessions at their next
  // request.
  const json* compte = compte_par_id(etat.comptes, texte_de(session, "compte_id"));
  if (compte == nullptr) return refus(401, "Compte collaborateur introuvable.");
  if (!compte_actif(*compte)) {
    session["revoquee"] = true;
    return refus(401, "Ce compte a été révoqué par le Propriétaire.");
  }
  // Done last, so that a refused request does not prolong a session.
  session["derniere_activite_ms"] = maintenant;
  return SessionValide{&session, compte};
}

// Tests neither expiry nor activity: true does not mean that valider_session will accept the
// token.
bool session_connue(const WifiState& etat, std::string_view jeton) {
  return std::any_of(etat.sessions.begin(), etat.sessions.end(), [&](const json& session) {
    return !est_vrai(session, "revoquee") && secrets_egaux(texte_de(session, "token"), jeton);
  });
}

bool revoquer_jeton(WifiState& etat, std::string_view jeton) {
  bool revoquee = false;
  for (json& session : etat.sessions) {
    // Skipping those already revoked makes a second call with the same token answer false.
    if (!secrets_egaux(texte_de(session, "token"), jeton) || est_vrai(session, "revoquee")) continue;
    session["revoquee"] = true;
    revoquee = true;
  }
  return revoquee;
}

}  // namespace veldor::lan
