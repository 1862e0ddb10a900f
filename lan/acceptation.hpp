// What every guest change goes through once the host accepts it, and the
// refusals that changes of every kind share.
#pragma once

#include "lan/reponse.hpp"
#include "lan/wifi_runtime.hpp"

#include <string>

namespace veldor::lan {

// Beyond what the owner has not pulled yet, guest changes wait (503).
bool file_pleine(const WifiState& etat);

// Remembered, queued for the owner, on the disk before the answer, counted,
// saved; the answer is `reponse` with "ok" and the new revision.
ReponseHttp accepter(WifiState& etat, const std::string& op_uuid, json mutation, json reponse);

ReponseHttp refus_lecteur();
ReponseHttp refus_table_non_partagee(const std::string& table);
ReponseHttp refus_file_pleine();
// {"ok":true,"idempotent":true,"revision"}: the change was applied before.
ReponseHttp deja_applique(const WifiState& etat);

}  // namespace veldor::lan
