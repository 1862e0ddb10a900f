/*
 * Merges the owner's pushes into the host's state and hands the guests' queued changes back. A
 * full push replaces the tables and replays the queued mutations on top; a delta edits single
 * records and replays just the mutations that touch them, and both go through the same code for
 * the lists. In the other direction, a pull freezes the front of the queue as a batch, and that
 * batch stays pending until it is confirmed by name. The two directions share the mutation queue
 * and the change flags for accounts and invitations.
 */
#include "lan/snapshot.hpp"

#include "lan/champs_json.hpp"
#include "lan/file_durable.hpp"
#include "lan/jetons.hpp"
#include "lan/pieces_jointes.hpp"
#include "lan/reponse.hpp"
#include "lan/sessions.hpp"
#include "lan/tables_hote.hpp"

#include <iterator>
#include <set>
#include <utility>

namespace veldor::lan {

namespace {

std::vector<json> liste_de(const json& tableau) { return std::vector<json>(tableau.begin(), tableau.end()); }

// Marks sessions as revoked instead of erasing them, when their account is missing from the list
// or no longer active. It has to run after the new account list is in place, since it looks the
// accounts up there.
void revoquer_sessions_orphelines(WifiState& etat) {
  for (json& session : etat.sessions) {
    const json* compte = compte_par_id(etat.comptes, texte_de(session, "compte_id"));
    if (compte == nullptr || !compte_actif(*compte)) session["revoquee"] = true;
  }
}

}  // namespace

void rejouer_mutation(WifiState& etat, const json& mutation) {
  // An attachment mutation is handled whole here, so its table and type members are not looked at.
  if (const json* piece = piece_de(mutation)) {
    poser_piece(etat, *piece);
    return;
  }
  const std::string table = texte_de(mutation, "table");
  if (table.empty()) return;
  // Indexing creates a null entry for an unknown table, which then becomes an empty array. This
  // happens for a delete too. A table holding something other than an array is left untouched.
  json& lignes = etat.tables[table];
  if (lignes.is_null()) lignes = json::array();
  if (!lignes.is_array()) return;
  const std::string type = texte_de(mutation, "type");
  // An upsert without a record falls through both branches and changes nothing, as does an unknown
  // type.
  if (const json* record = membre(mutation, "record"); type == "upsert" && record != nullptr) {
    poser_fiche(etat, table, *record);
  } else if (type == "delete") {
    retirer_fiche(etat, table, texte_de(mutation, "id"));
  }
}

namespace {

void remplacer_tables(WifiState& etat, const json& tables) {
  etat.tables_partagees.clear();
  etat.part_proprietaire.clear();
  for (const auto& [nom, lignes] : tables.items()) {
    if (!lignes.is_array()) continue;
    etat.tables_partagees.insert(nom);
    // Counts the owner's own rows before the queued guest mutations are replayed, so rows added by
    // the replay are not in this figure.
    etat.part_proprietaire[nom] = lignes.size();
  }
  // The assignment must come before the replay, which writes into etat.tables; the other way
  // round, the guests' changes would be overwritten.
  etat.tables = tables;
  for (const json& mutation : etat.file_mutations) rejouer_mutation(etat, mutation);
}

// What a push carries besides the tables; a member absent or of another type leaves its field.
void appliquer_listes(WifiState& etat, const json& snapshot) {
  const auto texte = [&](const char* cle, std::string& champ) {
    if (const json* valeur = membre(snapshot, cle); valeur && valeur->is_string()) champ = valeur->get<std::string>();
  };
  texte("app_nom", etat.app_nom);
  texte("app_version", etat.app_version);
  texte("identifiant_paquet", etat.identifiant_paquet);
  if (const json* structure = membre(snapshot, "structure"); structure && structure->is_object()) {
    etat.structure = *structure;
  }
  // While the flag is set, the host holds account changes that no pull has taken yet, so the
  // pushed list is ignored. Sessions are rechecked just when the list is really replaced.
  if (const json* comptes = membre(snapshot, "comptes"); comptes && comptes->is_array() && !etat.comptes_modifies) {
    etat.comptes = liste_de(*comptes);
    revoquer_sessions_orphelines(etat);
  }
  if (const json* invitations = membre(snapshot, "invitations");
      invitations && invitations->is_array() && !etat.invitations_modifiees) {
    etat.invitations = liste_de(*invitations);
  }
  if (const json* tombstones = membre(snapshot, "tombstones"); tombstones && tombstones->is_array()) {
    etat.tombstones = liste_de(*tombstones);
  }
  if (const json* pieces = membre(snapshot, "pieces_jointes"); pieces && pieces->is_array()) {
    remplacer_pieces(etat, *pieces);
  }
}

}  // namespace

void appliquer_snapshot(WifiState& etat, const json& snapshot) {
  // Lists go first because they replace the attachments, and the replay in remplacer_tables then
  // puts queued guest attachments back on top.
  appliquer_listes(etat, snapshot);
  if (const json* tables = membre(snapshot, "tables"); tables && tables->is_object()) remplacer_tables(etat, *tables);
  // Both counters get the incremented value: from revision 7 both become 8, and the next delta
  // must then carry base 8.
  etat.revision_poussee = ++etat.revision;
}

bool appliquer_delta(WifiState& etat, const json& delta) {
  const auto base = entier_positif_ou_nul(delta, "base");
  // A zero revision_poussee refuses even a delta whose base is 0. The test comes before any write,
  // which is what keeps the state unchanged on refusal.
  if (etat.revision_poussee == 0 || base != static_cast<std::int64_t>(etat.revision_poussee)) return false;
  appliquer_listes(etat, delta);
  // Pairs of table and id that this delta wrote or deleted; the table is part of the key because
  // two tables may use the same id.
  std::set<std::pair<std::string, std::string>> touchees;
  if (const json* tables = membre(delta, "tables"); tables && tables->is_object()) {
    for (const auto& [table, changements] : tables->items()) {
      // A table the host does not know yet passes this test; one that exists but is not an array
      // is skipped.
      if (const auto lignes = etat.tables.find(table); lignes != etat.tables.end() && !lignes->is_array()) continue;
      etat.tables_partagees.insert(table);
      // Deletions are applied before records, so an id present in both lists ends up written.
      if (const json* supprimees = membre(changements, "supprimees"); supprimees && supprimees->is_array()) {
        for (const json& id : *supprimees) {
          if (!id.is_string()) continue;
          retirer_fiche(etat, table, id.get<std::string>());
          touchees.emplace(table, id.get<std::string>());
        }
      }
      if (const json* fiches = membre(changements, "fiches"); fiches && fiches->is_array()) {
        for (const json& fiche : *fiches) {
          if (!fiche.is_object()) continue;
          touchees.emplace(table, texte_de(fiche, "id"));
          placer_fiche_proprietaire(etat, table, fiche);
        }
      }
    }
  }
  // Guest changes not pulled yet stay on top of the owner's records, as a full push replays them.
  for (const json& mutation : etat.file_mutations) {
    const json* record = membre(mutation, "record");
    // An upsert carries its id inside the record, a delete at the top level of the mutation.
    const std::string id = texte_de(record != nullptr ? *record : mutation, "id");
    if (touchees.contains({texte_de(mutation, "table"), id})) rejouer_mutation(etat, mutation);
  }
  etat.revision_poussee = ++etat.revision;
  return true;
}

json tirer_mutations(WifiState& etat, std::int64_t maintenant) {
  // A pending batch is reused as it is, so a repeated pull gives the same mutations under the same
  // name. Sessions and revision are read afresh below.
  if (!etat.lot_remis) {
    LotRemis lot{{}, etat.file_mutations.size(), nullptr, nullptr};
    // Clearing the flag while copying the list means that a later change sets it again and travels
    // in the following batch. A null list tells the owner that nothing changed.
    if (std::exchange(etat.comptes_modifies, false)) lot.comptes_maj = etat.comptes;
    if (std::exchange(etat.invitations_modifiees, false)) lot.invitations_maj = etat.invitations;
    if (lot.nombre > 0 || !lot.comptes_maj.is_null() || !lot.invitations_maj.is_null()) {
      lot.id = generer_jeton();
      etat.lot_remis = std::move(lot);
      noter_lot_remis(etat);
    }
  }
  json resultat{
      {"mutations", json::array()},
      {"comptes_maj", nullptr},
      {"invitations_maj", nullptr},
      {"sessions", sessions_actives(etat, maintenant)},
      {"revision", etat.revision},
  };
  if (const auto& lot = etat.lot_remis) {
    // The batch is a length counted from the front of the queue, so new mutations must be added
    // behind it. With 3 queued at the first pull and 2 added since, this still hands over the
    // first 3, and confirming leaves the 2.
    const auto fin = etat.file_mutations.begin() + static_cast<std::ptrdiff_t>(lot->nombre);
    resultat["mutations"] = json(std::vector<json>(etat.file_mutations.begin(), fin));
    resultat["comptes_maj"] = lot->comptes_maj;
    resultat["invitations_maj"] = lot->invitations_maj;
    resultat["lot"] = lot->id;
  }
  return resultat;
}

bool confirmer_lot(WifiState& etat, std::string_view id) {
  if (!etat.lot_remis || id.empty() || etat.lot_remis->id != id) return false;
  const auto fin = etat.file_mutations.begin() + static_cast<std::ptrdiff_t>(etat.lot_remis->nombre);
  // The mutations are moved out before the erase because the byte counters and the attachment
  // files still need their content.
  std::vector<json> stockees(std::make_move_iterator(etat.file_mutations.begin()), std::make_move_iterator(fin));
  etat.file_mutations.erase(etat.file_mutations.begin(), fin);
  for (const json& mutation : stockees) {
    // The counters must have been raised by these same measures when the mutation was queued, or
    // they drift.
    etat.octets_file_mutations -= json_compact(mutation).size();
    etat.octets_pieces_en_attente -= octets_piece(mutation);
  }
  const std::string confirme = std::exchange(etat.lot_remis, std::nullopt)->id;
  noter_lot_confirme(etat, confirme);
  // Once the journal says they are stored: a crash before leaves files the next load removes.
  supprimer_fichiers_pieces(etat, stockees);
  return true;
}

}  // namespace veldor::lan
