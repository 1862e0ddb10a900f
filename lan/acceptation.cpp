/*
 * Applies an accepted guest change to the shared state and builds the answers common to all
 * changes.
 */
#include "lan/acceptation.hpp"

#include "lan/champs_json.hpp"
#include "lan/fichier_etat.hpp"
#include "lan/file_durable.hpp"

namespace veldor::lan {

namespace {

constexpr std::size_t mutations_en_attente_max = 5000;
constexpr std::size_t octets_en_attente_max = 64 * 1024 * 1024;

}  // namespace

// Reaching either limit is enough. accepter does not check it, so callers must ask first; one
// large change may still carry the total past the byte limit.
bool file_pleine(const WifiState& etat) {
  return etat.file_mutations.size() >= mutations_en_attente_max || etat.octets_file_mutations >= octets_en_attente_max;
}

ReponseHttp accepter(WifiState& etat, const std::string& op_uuid, json mutation, json reponse) {
  etat.operations_appliquees.ajouter(op_uuid);
  etat.tables_a_reecrire.insert(texte_de(mutation, "table"));
  // The change is noted and measured before the move below, which leaves it empty.
  noter_mutation_acceptee(etat, mutation);
  etat.octets_file_mutations += json_compact(mutation).size();
  etat.file_mutations.push_back(std::move(mutation));
  // Raised before saving, so the saved state and the answer carry the same revision.
  ++etat.revision;
  sauver_etat_wifi(etat);
  reponse["ok"] = true;
  reponse["revision"] = etat.revision;
  return reponse_json(200, reponse);
}

ReponseHttp refus_lecteur() { return refus(403, "Rôle Lecteur : accès strictement en lecture seule."); }

ReponseHttp refus_table_non_partagee(const std::string& table) {
  // Only the module tables the owner shared: accounts or settings must never
  // reach the owner's store through the pull.
  return refus(400, "Table « " + table + " » non partagée : seules les fiches des modules peuvent être modifiées.");
}

ReponseHttp refus_file_pleine() {
  return refus(503, "Trop de modifications en attente sur l'appareil maître : réessayez dans un instant.");
}

// Gives the current revision, not the one the change first produced.
ReponseHttp deja_applique(const WifiState& etat) {
  return reponse_json(200, json{{"ok", true}, {"idempotent", true}, {"revision", etat.revision}});
}

}  // namespace veldor::lan
