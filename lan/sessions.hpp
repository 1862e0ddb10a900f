// Guest sessions: which are alive, checking a token, ending them.
#pragma once

#include "lan/reponse.hpp"
#include "lan/wifi_runtime.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace veldor::lan {

inline constexpr std::int64_t duree_max_session_ms = 86'400'000;
inline constexpr std::int64_t inactivite_max_ms = 300'000;
inline constexpr std::size_t sessions_vivantes_par_compte = 10;
inline constexpr std::size_t sessions_terminees_gardees = 200;

// Only the boolean true counts as active.
bool compte_actif(const json& compte);

// The first account whose `id` is `id`.
const json* compte_par_id(const std::vector<json>& comptes, std::string_view id);

// The account without its salt and hashes.
json vue_compte(const json& compte);

// Sessions not revoked, not past 24 hours and used within the last 5 minutes, in stored order.
json sessions_actives(const WifiState& etat, std::int64_t maintenant);

// A new session for `compte`, signed in now from `appareil`.
json nouvelle_session(const json& compte, std::string appareil, std::int64_t maintenant);

// Sign-ins are the only way the list grows; before each: sessions past their
// 24 hours go, an account keeps at most 10 live sessions (the oldest ends
// when one more begins), and of the other ended ones the 200 newest stay, so
// that their guests still learn why they were signed out.
void borner_sessions(WifiState& etat, std::string_view compte_id, std::int64_t maintenant);

struct SessionValide {
  json* session;
  const json* compte;
};

// The session of `jeton` and its account, its last activity set to now; or
// the 401 refusal. Sessions found expired or orphaned are revoked in memory.
std::variant<SessionValide, ReponseHttp> valider_session(WifiState& etat, std::string_view jeton,
                                                         std::int64_t maintenant);

// Whether a session not yet revoked holds `jeton`; changes nothing.
bool session_connue(const WifiState& etat, std::string_view jeton);

// Revokes every session holding `jeton` (the state file is left to the caller);
// whether one was live until now.
bool revoquer_jeton(WifiState& etat, std::string_view jeton);

}  // namespace veldor::lan
