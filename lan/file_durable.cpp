/*
 * Appends events to the journal as JSON lines and, at start, reads them back into the state. The
 * order of lines carries meaning: a batch line covers the oldest mutations read before it, and its
 * confirmation drops them from the front of the queue. etat.octets_file_durable follows the size
 * of the file, and a confirmed batch compares it with an estimate of the useful bytes to decide on
 * a rewrite. A rewrite also repairs the file after a failed append.
 */
#include "lan/file_durable.hpp"

#include "lan/champs_json.hpp"
#include "lan/fichier_etat.hpp"
#include "lan/fichier_prive.hpp"
#include "lan/pieces_jointes.hpp"
#include "lan/reponse.hpp"
#include "lan/snapshot.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <unordered_set>

namespace veldor::lan {

namespace {

// Rewritten whole beyond this size when it is mostly changes already stored.
constexpr std::uintmax_t octets_avant_compactage = 1024 * 1024;
constexpr std::uintmax_t octets_par_operation = 48;  // one `{"op_uuid":…}` line

std::string ligne(const json& evenement) { return json_compact(evenement) + '\n'; }

// The whole state as the fewest lines, written beside and renamed over.
void reecrire(WifiState& etat, const std::filesystem::path& chemin) {
  // Reading a mutation line also restores its op_uuid, so queued operations need no line of their
  // own.
  std::unordered_set<std::string> en_file;
  for (const json& mutation : etat.file_mutations) en_file.insert(texte_de(mutation, "op_uuid"));
  std::string texte;
  for (const std::string& operation : etat.operations_appliquees) {
    if (!en_file.contains(operation)) texte += ligne(json{{"op_uuid", operation}});
  }
  for (const json& mutation : etat.file_mutations) texte += ligne(json{{"mutation", mutation}});
  // The batch comes after the mutations because reading caps its count at the number of mutations
  // already read; placed first, it would come back as a batch of 0.
  if (etat.lot_remis) texte += ligne(json{{"lot", etat.lot_remis->id}, {"nombre", etat.lot_remis->nombre}});
  // The size changes only on success: after a failure the old file is still there, and the old
  // count still describes it.
  if (remplacer_fichier_prive(chemin, texte, Ecriture::sur_disque)) etat.octets_file_durable = texte.size();
}

void ajouter(WifiState& etat, const json& evenement) {
  const auto chemin = chemin_file_durable(etat);
  if (!chemin) return;
  const std::string texte = ligne(evenement);
  if (ecrire_fichier_prive(*chemin, "ab", texte, Ecriture::sur_disque)) {
    etat.octets_file_durable += texte.size();
  } else {
    // A line cut short would spoil the next one: the file is made whole again.
    reecrire(etat, *chemin);
  }
}

}  // namespace

std::optional<std::filesystem::path> chemin_file_durable(const WifiState& etat) {
  auto chemin = chemin_fichier_etat(etat);
  if (chemin) chemin->replace_filename("wifi_file_attente.jsonl");
  return chemin;
}

void noter_mutation_acceptee(WifiState& etat, const json& mutation) { ajouter(etat, json{{"mutation", mutation}}); }

void noter_lot_remis(WifiState& etat) {
  // Expects etat.lot_remis to be set already; it is dereferenced without a test.
  ajouter(etat, json{{"lot", etat.lot_remis->id}, {"nombre", etat.lot_remis->nombre}});
}

void noter_lot_confirme(WifiState& etat, const std::string& id) {
  ajouter(etat, json{{"lot_confirme", id}});
  const std::uintmax_t utile = etat.octets_file_mutations + octets_par_operation * etat.operations_appliquees.size();
  // Both limits must be passed. With an empty queue and 1,000 operations, utile is 48,000 and 4
  // times that is 192,000, so the 1 MiB floor decides; with 100,000 operations the file must
  // exceed 19,200,000 bytes. The factor keeps a large but useful journal from being rewritten at
  // each confirmation.
  if (etat.octets_file_durable > octets_avant_compactage && etat.octets_file_durable > 4 * utile) {
    if (const auto chemin = chemin_file_durable(etat)) reecrire(etat, *chemin);
  }
}

namespace {

// Rebuilds the queue in a local list first, so that confirmed mutations are gone before the
// remaining ones are replayed and counted.
void lire_journal(WifiState& etat, const std::filesystem::path& chemin) {
  std::error_code erreur;
  if (!std::filesystem::is_regular_file(chemin, erreur)) return;
  std::ifstream flux(chemin, std::ios::binary);
  std::vector<json> file;
  std::optional<LotRemis> lot;
  std::uintmax_t octets = 0;
  bool ligne_coupee = false;
  for (std::string texte; std::getline(flux, texte);) {
    // The 1 is the newline that getline removed; for a last line cut short, it is the newline
    // appended at the end of this function.
    octets += texte.size() + 1;
    ligne_coupee = flux.eof();  // the last line has no newline
    // With exceptions turned off, a broken line gives a discarded value instead of ending the
    // load.
    const json evenement = json::parse(texte, nullptr, false);
    if (const json* mutation = membre(evenement, "mutation"); mutation && mutation->is_object()) {
      if (const std::string op_uuid = texte_de(*mutation, "op_uuid"); !op_uuid.empty()) {
        etat.operations_appliquees.ajouter(op_uuid);
      }
      file.push_back(*mutation);
    } else if (const json* operation = membre(evenement, "op_uuid"); operation && operation->is_string()) {
      etat.operations_appliquees.ajouter(operation->get<std::string>());
    } else if (const json* id = membre(evenement, "lot"); id && id->is_string()) {
      const auto nombre = static_cast<std::size_t>(entier_positif_ou_nul(evenement, "nombre").value_or(0));
      // The cap keeps the erase below within the list: a batch of 3 after only 2 readable
      // mutations becomes a batch of 2.
      lot = LotRemis{id->get<std::string>(), std::min(nombre, file.size()), nullptr, nullptr};
    } else if (const json* confirme = membre(evenement, "lot_confirme");
               confirme && lot && confirme->is_string() && *confirme == lot->id) {
      // With five mutations read and a batch of 3, its confirmation leaves the last two. A
      // confirmation with another id changes nothing.
      file.erase(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(lot->nombre));
      lot.reset();
    }
  }
  etat.octets_file_durable = octets;
  for (const json& mutation : file) {
    rejouer_mutation(etat, mutation);
    etat.octets_file_mutations += json_compact(mutation).size();
    etat.octets_pieces_en_attente += octets_piece(mutation);
  }
  // Put in front, so that the queue stays oldest first if the state already held newer changes.
  etat.file_mutations.insert(etat.file_mutations.begin(), file.begin(), file.end());
  if (lot && !etat.lot_remis) etat.lot_remis = std::move(lot);
  // Closed before the same path is appended to or renamed over, which an open reader can prevent
  // on Windows.
  flux.close();
  // A process killed while appending leaves half a line: ended here, it stays
  // one unreadable line instead of swallowing the next change appended.
  if (ligne_coupee && !ecrire_fichier_prive(chemin, "ab", "\n", Ecriture::sur_disque)) reecrire(etat, chemin);
}

}  // namespace

void charger_file_durable(WifiState& etat) {
  // The flag is set before any work, so a second call cannot replay the queue twice or count its
  // bytes again.
  if (std::exchange(etat.file_durable_chargee, true)) return;
  const auto chemin = chemin_file_durable(etat);
  if (!chemin) return;
  // Must run before the cleanup, which keeps only files named by the queue: with the queue still
  // empty, it would delete pieces waiting for the owner.
  lire_journal(etat, *chemin);
  // Files of pieces the owner stored, or that no journal line came to name.
  supprimer_pieces_orphelines(etat);
}

}  // namespace veldor::lan
