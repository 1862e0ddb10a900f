// The guest's reading of the snapshot and its changes (mutations).
#include "lan/acceptation.hpp"
#include "lan/champs_json.hpp"
#include "lan/jetons.hpp"
#include "lan/routes_wifi.hpp"
#include "lan/sessions.hpp"
#include "lan/tables_hote.hpp"

#include <algorithm>
#include <utility>

namespace veldor::lan {

namespace {

constexpr std::size_t marqueurs_gardes = 2000;  // as many as the owner's store keeps

bool meme_id(const json& element, const std::string& id) { return texte_de(element, "id") == id; }

// Also called on deletion, so that deleting a record twice leaves one marker; after a write it
// keeps a restored record from still counting as deleted.
void retirer_marqueurs(WifiState& etat, const std::string& table, const std::string& id) {
  std::erase_if(etat.tombstones,
                [&](const json& marqueur) { return texte_de(marqueur, "table") == table && meme_id(marqueur, id); });
}

struct Mutation {
  // A reference into the request: the Mutation must not outlive it.
  const json& corps;
  std::string table;
  std::string op_uuid;
  std::string utilisateur;
  std::string maintenant;  // ISO time
};

// Inserts the record or replaces the stored one with the same id. The replacement is whole, not
// merged: a field the guest leaves out is lost, apart from those set here.
ReponseHttp ecrire_fiche(WifiState& etat, const Mutation& m) {
  const json* record = membre(m.corps, "record");
  if (record == nullptr || !record->is_object()) return refus(400, "Enregistrement manquant.");
  const std::string id = texte_de(*record, "id");
  if (id.empty()) return refus(400, "Identifiant d'enregistrement manquant.");
  // Optional: without it no conflict can be found, and the write replaces whatever version is
  // stored.
  auto base_version = entier_positif_ou_nul(m.corps, "base_version");
  if (base_version && *base_version > entier_exact_max) return refus(400, "Version invalide.");
  const bool force = est_vrai(m.corps, "force");

  // operator[] creates a missing table as null, which becomes an empty array. The refusals above
  // come first, so a malformed request creates no table.
  json& lignes = etat.tables[m.table];
  if (!lignes.is_array()) lignes = json::array();
  const auto trouvee =
      std::find_if(lignes.begin(), lignes.end(), [&](const json& ligne) { return meme_id(ligne, id); });
  std::int64_t nouvelle_version = 1;
  std::string cree_le = m.maintenant;
  if (trouvee != lignes.end()) {
    const std::int64_t actuelle = entier_positif_ou_nul(*trouvee, "version_enregistrement").value_or(1);
    // A version from the future would make every other guest's edit of
    // this record a conflict: it counts as the current one.
    if (base_version) base_version = std::min(*base_version, actuelle);
    // With version 5 stored, a base of 5 writes version 6, a base of 9 is lowered to 5 and does
    // the same, and a base of 4 gets the 409 with the stored record, unless `force` is set, which
    // also writes 6.
    if (base_version && !force && *base_version < actuelle) {
      return reponse_json(409, json{
                                   {"ok", false},
                                   {"conflit", true},
                                   {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
                                   {"current", *trouvee},
                                   {"revision", etat.revision},
                               });
    }
    // Both are at most 2^53 - 1 here, so the sum cannot overflow; a version
    // the interface could not hold exactly is refused.
    if (actuelle > entier_exact_max) return refus(400, "Version invalide.");
    // The test above lets entier_exact_max itself through; adding one then passes the limit, hence
    // the second test.
    nouvelle_version = actuelle + 1;
    if (nouvelle_version > entier_exact_max) return refus(400, "Version invalide.");
    cree_le = texte_ou(*trouvee, "cree_le", m.maintenant.c_str());
  }

  json stockee = *record;
  // Set after the copy, so the host's values win over whatever the guest sent for these fields;
  // `cree_le` keeps the stored creation date when there is one.
  stockee["version_enregistrement"] = nouvelle_version;
  stockee["op_uuid"] = m.op_uuid;
  stockee["cree_le"] = cree_le;
  stockee["modifie_le"] = m.maintenant;
  stockee["est_formation"] = false;
  stockee["est_exemple"] = false;
  if (trouvee != lignes.end()) {
    *trouvee = stockee;
  } else {
    lignes.push_back(stockee);
  }
  retirer_marqueurs(etat, m.table, id);
  return accepter(etat, m.op_uuid,
                  json{{"op_uuid", m.op_uuid},
                       {"type", "upsert"},
                       {"table", m.table},
                       {"record", stockee},
                       {"utilisateur", m.utilisateur}},
                  json{{"record", stockee}});
}

// An id that is not in the table is no error: the marker is written all the same. Unlike
// ecrire_fiche, this compares no versions.
ReponseHttp supprimer_fiche(WifiState& etat, const Mutation& m) {
  const std::string id = texte_de(m.corps, "id");
  if (id.empty()) return refus(400, "Identifiant à supprimer manquant.");
  retirer_fiche(etat, m.table, id);
  retirer_marqueurs(etat, m.table, id);
  etat.tombstones.push_back(
      json{{"table", m.table}, {"id", id}, {"deleted_at", m.maintenant}, {"deleted_by", m.utilisateur}});
  // New markers are added at the end, so the oldest go first: with 2001 of them, the erased range
  // is the single one at the front.
  if (etat.tombstones.size() > marqueurs_gardes) {
    etat.tombstones.erase(etat.tombstones.begin(),
                          etat.tombstones.end() - static_cast<std::ptrdiff_t>(marqueurs_gardes));
  }
  return accepter(
      etat, m.op_uuid,
      json{{"op_uuid", m.op_uuid}, {"type", "delete"}, {"table", m.table}, {"id", id}, {"utilisateur", m.utilisateur}},
      json::object());
}

// `{"table":[…],…}`: the tables as one JSON object, each table's text kept
// until a push or a guest's change in it.
std::string texte_tables(WifiState& etat) {
  // A push may replace any table, so all kept texts go; between pushes only the names in
  // tables_a_reecrire are written again. A change to a table must therefore add its name there, or
  // the old text would be reused.
  if (etat.poussee_textes_tables != etat.revision_poussee) etat.textes_tables.clear();
  std::map<std::string, std::string, std::less<>> textes;
  std::string texte = "{";
  for (const auto& [table, lignes] : etat.tables.items()) {
    auto gardee = etat.textes_tables.find(table);
    // The kept text is moved, not copied, out of a map that is replaced below; tables that no
    // longer exist drop out of the new one.
    std::string ecrite = gardee != etat.textes_tables.end() && !etat.tables_a_reecrire.contains(table)
                             ? std::move(gardee->second)
                             : json_compact(lignes);
    if (texte.size() > 1) texte += ',';
    texte += json_compact(json(table)) + ':' + ecrite;
    textes.emplace(table, std::move(ecrite));
  }
  etat.textes_tables = std::move(textes);
  etat.poussee_textes_tables = etat.revision_poussee;
  etat.tables_a_reecrire.clear();
  return texte + '}';
}

// `"ok":true,"pieces_jointes":[…],"revision":…,"structure":…,"tables":…,"tombstones":[…]}`:
// the snapshot answer after its first member, `compte`, which comes first
// in key order and is the only one that differs between guests.
std::string texte_snapshot_partage(WifiState& etat) {
  std::string texte = R"("ok":true,"pieces_jointes":[)";
  bool premiere = true;
  for (const json& piece : etat.pieces_jointes) {
    if (!etat.tables_partagees.contains(texte_de(piece, "table"))) continue;
    if (!std::exchange(premiere, false)) texte += ',';
    texte += json_compact(piece);
  }
  texte += R"(],"revision":)" + std::to_string(etat.revision) + R"(,"structure":)";
  texte += json_compact(etat.structure);
  texte += R"(,"tables":)";
  texte += texte_tables(etat);
  texte += R"(,"tombstones":[)";
  for (std::size_t i = 0; i < etat.tombstones.size(); ++i) {
    if (i > 0) texte += ',';
    texte += json_compact(etat.tombstones[i]);
  }
  texte += "]}";
  return texte;
}

// FNV-1a, enough to tell one account's view from another in an ETag.
std::string empreinte(std::string_view texte) {
  // The multiplication wraps modulo 2^64, as the hash requires; this needs an unsigned type.
  std::uint64_t h = 14695981039346656037ULL;
  for (const unsigned char octet : texte) h = (h ^ octet) * 1099511628211ULL;
  constexpr char chiffres[] = "0123456789abcdef";
  std::string hex(16, '0');
  // Filled from the right, four bits at a time, so leading zeros stay: 0x1f gives fourteen zeros
  // and then "1f".
  for (int i = 15; i >= 0; --i, h >>= 4) hex[static_cast<std::size_t>(i)] = chiffres[h & 0xF];
  return hex;
}

// Names what one guest's snapshot answer holds: this process's copy at this
// revision, as this account sees it (a first access changes the account
// without moving the revision).
std::string etiquette_snapshot(WifiState& etat, std::string_view compte) {
  // Drawn once, on first use, and kept: it tells this copy's revision numbers from equal ones of
  // another run.
  if (etat.instance.empty()) etat.instance = generer_jeton().substr(0, 16);
  return '"' + etat.instance + '-' + std::to_string(etat.revision) + '-' + empreinte(compte) + '"';
}

// If-None-Match holds the tag itself, or lists it among others.
bool etiquette_connue(std::string_view entete, std::string_view etiquette) {
  while (!entete.empty()) {
    const std::size_t virgule = std::min(entete.find(','), entete.size());
    std::string_view element = entete.substr(0, virgule);
    while (!element.empty() && element.front() == ' ') element.remove_prefix(1);
    while (!element.empty() && element.back() == ' ') element.remove_suffix(1);
    // If-None-Match uses weak comparison, so the weak mark is dropped before the tags are
    // compared.
    if (element.starts_with("W/")) element.remove_prefix(2);
    if (element == etiquette) return true;
    entete.remove_prefix(std::min(virgule + 1, entete.size()));
  }
  return false;
}

}  // namespace

ReponseHttp route_snapshot(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant) {
  auto validation = valider_session(etat, demande.jeton, maintenant);
  if (auto* refus_session = std::get_if<ReponseHttp>(&validation)) return std::move(*refus_session);
  const auto& valide = std::get<SessionValide>(validation);
  const std::string compte = json_compact(vue_compte(*valide.compte));
  const std::string etiquette = etiquette_snapshot(etat, compte);
  // The guest holds this snapshot already: a few bytes instead of the whole file.
  if (etiquette_connue(demande.etiquette_connue, etiquette)) {
    // A 304 has no body; reponse_texte sets text/plain, so the type is put back to that of the
    // full answer, and the same tag is sent.
    ReponseHttp inchange = reponse_texte(304, "");
    inchange.type = std::string(type_json);
    inchange.etiquette = etiquette;
    return inchange;
  }
  // The shared text is rebuilt only when there is none or the revision has moved. A change to its
  // content must therefore change `revision`, or guests keep receiving the old copy.
  if (!etat.snapshot_partage || etat.revision_snapshot_partage != etat.revision) {
    etat.snapshot_partage = partager(texte_snapshot_partage(etat));
    etat.revision_snapshot_partage = etat.revision;
  }
  // The guest's own part opens the object and ends with a comma; the shared text continues from
  // there and closes the brace.
  ReponseHttp reponse =
      reponse_partagee(std::string(type_json), etat.snapshot_partage, R"({"compte":)" + compte + ",");
  reponse.etiquette = etiquette;
  return reponse;
}

// Checks run from the caller to the content: session, role, required fields, repeat, type, table,
// queue. Records are touched only after all of them, by ecrire_fiche or supprimer_fiche, which
// first check the record's own fields.
ReponseHttp route_mutation(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant) {
  auto validation = valider_session(etat, demande.jeton, maintenant);
  if (auto* refus_session = std::get_if<ReponseHttp>(&validation)) return std::move(*refus_session);
  const auto& valide = std::get<SessionValide>(validation);
  const json& session = *valide.session;
  // The account as the owner's last push left it, not as it was at sign-in.
  const std::string role = texte_ou(*valide.compte, "role", "operateur");
  const json& corps = demande.corps;
  const std::string type = texte_de(corps, "type");
  if (role == "lecteur") return refus_lecteur();
  // A missing role counts as "operateur", so such an account may write but not delete.
  if (type == "delete" && role == "operateur") {
    return refus(403, "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
  }
  const Mutation mutation{corps, texte_de(corps, "table"), texte_de(corps, "op_uuid"),
                          texte_ou(session, "identifiant", "collab"), horodatage_iso(maintenant)};
  if (mutation.table.empty() || mutation.op_uuid.empty()) {
    return refus(400, "Paramètres de mutation incomplets (table/op_uuid).");
  }
  // Comes before the remaining checks, so that a guest repeating an accepted operation gets its
  // confirmation even if the table is no longer shared or the queue is full.
  if (etat.operations_appliquees.contient(mutation.op_uuid)) return deja_applique(etat);
  if (type != "upsert" && type != "delete") return refus(400, "Type de mutation inconnu.");
  if (!etat.tables_partagees.contains(mutation.table)) return refus_table_non_partagee(mutation.table);
  if (file_pleine(etat)) return refus_file_pleine();
  return type == "upsert" ? ecrire_fiche(etat, mutation) : supprimer_fiche(etat, mutation);
}

}  // namespace veldor::lan
