// A guest's file attached to a record. The state is examined under the lock;
// the bytes are checked and written to disk without it (a 20 MB file takes
// a while); then the state is examined again, as it may have changed, and
// the change is accepted like any other.
#include "lan/acceptation.hpp"
#include "lan/champs_json.hpp"
#include "lan/fichier_prive.hpp"
#include "lan/horloge.hpp"
#include "lan/pieces_jointes.hpp"
#include "lan/routes_wifi.hpp"
#include "lan/sessions.hpp"
#include "lan/sha256.hpp"
#include "lan/tables_hote.hpp"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace veldor::lan {

namespace {

// Files waiting for the owner, all guests together.
constexpr std::size_t octets_pieces_max = 256 * 1024 * 1024;
constexpr std::size_t octets_par_mo = 1024 * 1024;

struct Televersement {
  std::string op_uuid;
  std::string table;
  std::string fiche;
  std::string nom;  // as sent; empty when missing
  std::string sha256;

  // An empty value counts as missing, so a parameter sent without a value is refused like an
  // absent one.
  bool complet() const {
    return !op_uuid.empty() && !table.empty() && !fiche.empty() && !nom.empty() && !sha256.empty();
  }
};

// The braces fill the fields by position: keep the names in the order the struct declares them,
// since swapping two strings would still compile.
Televersement lire_televersement(std::string_view requete) {
  const auto parametre = [&](std::string_view nom) { return parametre_requete(requete, nom); };
  return {parametre("op_uuid"), parametre("table"), parametre("fiche"), parametre("nom"), parametre("sha256")};
}

struct Examen {
  std::optional<ReponseHttp> refus;
  std::string utilisateur;  // the guest's identifier, when nothing is refused
};

// What the state allows, in the order guests are told.
Examen examiner(WifiState& etat, const DemandeApi& demande, const Televersement& envoi, std::int64_t maintenant) {
  // Not a pure check: valider_session renews the session's last activity or may revoke it, so
  // examiner needs the lock on both of its calls.
  auto validation = valider_session(etat, demande.jeton, maintenant);
  if (auto* refus_session = std::get_if<ReponseHttp>(&validation)) return {std::move(*refus_session), {}};
  const auto& valide = std::get<SessionValide>(validation);
  // The role comes from the account, not from the copy the session took at sign-in, so a change of
  // role counts from the next examination; an account without a role is treated as operateur.
  if (texte_ou(*valide.compte, "role", "operateur") == "lecteur") return {refus_lecteur(), {}};
  if (!envoi.complet()) {
    return {refus(400, "Paramètres de pièce jointe incomplets (op_uuid, table, fiche, nom, sha256)."), {}};
  }
  // Tested before the table and the record, so resending an upload already applied gets that
  // answer even if its record has gone since.
  if (etat.operations_appliquees.contient(envoi.op_uuid)) return {deja_applique(etat), {}};
  if (!etat.tables_partagees.contains(envoi.table)) return {refus_table_non_partagee(envoi.table), {}};
  if (!fiche_presente(etat, envoi.table, envoi.fiche)) {
    return {refus(404, "Fiche introuvable sur l'appareil maître : elle a peut-être été supprimée."), {}};
  }
  // A copy: the pointers in `valide` lead into the state and must not outlive the lock.
  return {std::nullopt, texte_ou(*valide.session, "identifiant", "collab")};
}

// Lets a digest sent in capitals match; only A to F are changed, so a character that is no hex
// digit stays and fails the comparison.
std::string hex_minuscule(std::string texte) {
  for (char& c : texte) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return texte;
}

// The bytes themselves; needs no lock.
std::optional<ReponseHttp> examiner_octets(const DemandeApi& demande, const Televersement& envoi,
                                           const std::string& nom) {
  const std::string cite = "« " + nom + " »";
  // A body over the cap was left unread: `octets` is then empty and only the announced length
  // tells its size. Without the maximum, such a file would be reported as empty.
  const std::size_t taille = std::max(demande.longueur_refusee, demande.octets.size());
  if (taille == 0) return refus(400, cite + " est vide.");
  if (taille > taille_max_piece) {
    // Rounded up, so that a file one byte over 20 Mo (20,971,521 bytes) is shown as 21 and not as
    // the 20 that is allowed.
    const std::size_t mo = (taille + octets_par_mo - 1) / octets_par_mo;
    return refus(413, cite + " pèse " + std::to_string(mo) + " Mo : une pièce jointe ne peut dépasser 20 Mo.");
  }
  if (type_media_piece(demande.octets).empty()) {
    return refus(415, cite + " n'est ni un PDF ni une image JPEG, PNG ou WebP : seuls ces formats sont acceptés.");
  }
  if (sha256_hex(demande.octets) != hex_minuscule(envoi.sha256)) {
    return refus(422, "Empreinte SHA-256 différente : le fichier a été abîmé pendant l'envoi. Réessayez.");
  }
  return std::nullopt;
}

ReponseHttp refus_enregistrement(const std::string& nom) {
  return refus(500, "« " + nom + " » n'a pas pu être enregistré sur l'appareil maître. Réessayez.");
}

}  // namespace

// Call it with runtime.verrou free, as it takes it twice.
ReponseHttp route_piece_jointe(WifiRuntime& runtime, const DemandeApi& demande) {
  const Televersement envoi = lire_televersement(demande.requete);
  const std::string nom = nettoyer_nom_piece(envoi.nom);
  std::optional<std::filesystem::path> dossier;
  {
    std::lock_guard verrou(runtime.verrou);
    Examen examen = examiner(runtime.etat, demande, envoi, runtime.horloge());
    if (examen.refus) return std::move(*examen.refus);
    dossier = dossier_pieces(runtime.etat);
  }
  if (auto refus_octets = examiner_octets(demande, envoi, nom)) return std::move(*refus_octets);
  if (!dossier) return refus_enregistrement(nom);
  // Drawn here, never from what the guest sent: the name is safe as a path.
  const std::string id = nouvel_id_piece();
  const std::filesystem::path fichier = *dossier / id;
  std::error_code erreur;
  if (!ecrire_fichier_prive(fichier, "wb", demande.octets, Ecriture::sur_disque)) {
    // A failed write may leave part of a file; the error_code overload keeps a failed removal from
    // throwing in place of the refusal.
    std::filesystem::remove(fichier, erreur);
    return refus_enregistrement(nom);
  }

  // Held to the end, so that the limit checked, the bytes counted and the change accepted form one
  // step for other guests.
  std::lock_guard verrou(runtime.verrou);
  WifiState& etat = runtime.etat;
  const std::int64_t maintenant = runtime.horloge();
  Examen examen = examiner(etat, demande, envoi, maintenant);
  const std::size_t taille = demande.octets.size();
  // Tested only here, since others may have filled the queue during the write. A sum equal to the
  // limit passes: with 250 Mo waiting, 6 Mo are taken and 7 refused.
  if (!examen.refus && (file_pleine(etat) || etat.octets_pieces_en_attente + taille > octets_pieces_max)) {
    examen.refus = refus_file_pleine();
  }
  // After a refusal no record will point to the file just written, so it goes too.
  if (examen.refus) {
    std::filesystem::remove(fichier, erreur);
    return std::move(*examen.refus);
  }
  json piece{{"id", id},
             {"table", envoi.table},
             {"id_fiche", envoi.fiche},
             {"nom_fichier", nom},
             {"type_media", type_media_piece(demande.octets)},
             {"taille", taille},
             {"sha256", hex_minuscule(envoi.sha256)},
             {"ajoute_le", horodatage_iso(maintenant)},
             {"ajoute_par", examen.utilisateur}};
  etat.octets_pieces_en_attente += taille;
  poser_piece(etat, piece);
  json mutation{{"op_uuid", envoi.op_uuid},
                {"type", "piece_jointe"},
                {"table", envoi.table},
                {"utilisateur", examen.utilisateur},
                {"piece", piece}};
  return accepter(etat, envoi.op_uuid, std::move(mutation), json{{"piece", std::move(piece)}});
}

}  // namespace veldor::lan
