/*
 * Runs the bridge's commands on the shared WifiState, holding the runtime's lock while they touch
 * it and not while a push is parsed, the port is opened or a piece is read. Starting fills in the
 * state, opens the port, then sets the actif flag and launches the listener. Stopping only clears
 * that flag, which the connection loop reads at each turn. Changes to sessions or blocked attempts
 * are also saved to the state file before the lock is released.
 */
#include "lan/commandes_wifi.hpp"

#include "lan/adresse_locale.hpp"
#include "lan/base64.hpp"
#include "lan/champs_json.hpp"
#include "lan/fichier_etat.hpp"
#include "lan/reponse.hpp"
#include "lan/pieces_jointes.hpp"
#include "lan/serveur.hpp"
#include "lan/sessions.hpp"
#include "lan/snapshot.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

namespace veldor::lan {

namespace {

// Status object; the caller holds the lock.
json etat_json(const WifiRuntime& runtime, std::int64_t maintenant) {
  const WifiState& etat = runtime.etat;
  const bool actif = runtime.actif.load();
  // Stopping does not reset the address or the port, so url_base is the field that goes empty with
  // the flag.
  return json{
      {"actif", actif},
      {"ip", etat.adresse},
      {"port", etat.port},
      {"url_base", actif ? "http://" + etat.adresse + ":" + std::to_string(etat.port) : std::string()},
      {"sessions", sessions_actives(etat, maintenant)},
      {"revision", etat.revision},
      {"blocages", etat.tentatives.blocages(maintenant)},
  };
}

// Takes the lock itself, so it must be called without it, as demarrer_serveur_wifi does after its
// locked blocks.
pont::ResultatCommande statut(WifiRuntime& runtime) {
  std::lock_guard verrou(runtime.verrou);
  return json(json_compact(etat_json(runtime, runtime.horloge())));
}

}  // namespace

pont::ResultatCommande demarrer_serveur_wifi(const std::shared_ptr<WifiRuntime>& runtime, std::uint16_t port,
                                             std::string_view snapshot_json, const SourcesStatiques& sources) {
  // Held for the whole start: a second caller waits, then finds the flag set and gets the status
  // instead of opening the port again.
  std::lock_guard un_seul_demarrage(runtime->verrou_demarrage);
  // Done even when the server already runs. The snapshot goes first because charger_etat_wifi then
  // puts the journal's changes into the tables.
  if (const json snapshot = json::parse(snapshot_json, nullptr, false); !snapshot.is_discarded()) {
    std::lock_guard verrou(runtime->verrou);
    appliquer_snapshot(runtime->etat, snapshot);
    charger_etat_wifi(runtime->etat, runtime->horloge());
  }
  if (runtime->actif.load()) return statut(*runtime);

  // After a stop, the previous listener lets its port go within one turn.
  runtime->ecouteurs_en_vie.attendre_aucun();

  auto ouverture = ouvrir_ecoute(port);
  if (auto* erreur = std::get_if<std::string>(&ouverture)) return pont::ErreurCommande{std::move(*erreur)};
  Ecoute ecoute = std::get<Ecoute>(std::move(ouverture));
  const std::string adresse = detecter_ip_locale();
  {
    // Stored before the flag is set, so a status that sees the server running builds url_base from
    // the new address and port.
    std::lock_guard verrou(runtime->verrou);
    runtime->etat.adresse = adresse;
    runtime->etat.port = ecoute.port;
  }
  // Set before the launch, because BoucleConnexions::tourner closes its listener as soon as it
  // reads the flag as false. A failed launch clears it again.
  runtime->actif = true;
  if (std::string erreur = lancer_ecoute(runtime, std::move(ecoute.socket), sources); !erreur.empty()) {
    runtime->actif = false;
    return pont::ErreurCommande{"Impossible d'ouvrir le port Wi-Fi local : " + erreur};
  }
  return statut(*runtime);
}

pont::ResultatCommande arreter_serveur_wifi(WifiRuntime& runtime) {
  // Neither takes the lock nor waits for the listener to close; the next start does that waiting.
  runtime.actif = false;
  return json(nullptr);
}

pont::ResultatCommande etat_serveur_wifi(WifiRuntime& runtime) { return statut(runtime); }

namespace {

// A push's text read as JSON (before the lock is taken), then `appliquer` under the lock:
// {"ok": what it answers, "revision"}. Unreadable text: "{nom} JSON invalide : {error}".
template <typename Application>
pont::ResultatCommande pousser(WifiRuntime& runtime, std::string_view texte, const char* nom, Application appliquer) {
  json document;
  try {
    document = json::parse(texte);
  } catch (const json::parse_error& erreur) {
    return pont::ErreurCommande{std::string(nom) + " JSON invalide : " + erreur.what()};
  }
  std::lock_guard verrou(runtime.verrou);
  // The revision is read under the same lock, after the change, so it is the one this push left
  // behind.
  const bool applique = appliquer(runtime.etat, document);
  return json(json_compact(json{{"ok", applique}, {"revision", runtime.etat.revision}}));
}

}  // namespace

pont::ResultatCommande maj_snapshot_wifi(WifiRuntime& runtime, std::string_view snapshot_json) {
  // Any text that parses answers "ok" true here, whereas a delta passes on the verdict of
  // appliquer_delta.
  return pousser(runtime, snapshot_json, "Snapshot", [](WifiState& etat, const json& snapshot) {
    appliquer_snapshot(etat, snapshot);
    return true;
  });
}

pont::ResultatCommande maj_delta_wifi(WifiRuntime& runtime, std::string_view delta_json) {
  return pousser(runtime, delta_json, "Delta", appliquer_delta);
}

pont::ResultatCommande tirer_mutations_wifi(WifiRuntime& runtime) {
  std::lock_guard verrou(runtime.verrou);
  return json(json_compact(tirer_mutations(runtime.etat, runtime.horloge())));
}

pont::ResultatCommande confirmer_mutations_wifi(WifiRuntime& runtime, std::string_view lot) {
  std::lock_guard verrou(runtime.verrou);
  return json(json_compact(json{{"confirme", confirmer_lot(runtime.etat, lot)}}));
}

namespace {

// The refusal in lire_piece_wifi spells this bound out as 1048576, so the two must change
// together.
constexpr std::uint64_t lecture_piece_max = 1024 * 1024;

// The file of the queued piece of this id; its path comes from the queue, never from the id alone.
std::optional<std::filesystem::path> fichier_en_attente(const WifiState& etat, std::string_view id) {
  for (const json& mutation : etat.file_mutations) {
    const json* piece = piece_de(mutation);
    if (piece != nullptr && texte_de(*piece, "id") == id) return fichier_piece(etat, *piece);
  }
  return std::nullopt;
}

}  // namespace

pont::ResultatCommande lire_piece_wifi(WifiRuntime& runtime, std::string_view id, std::uint64_t debut,
                                       std::uint64_t longueur) {
  // The length sizes the buffer below, hence the upper bound. A length of zero would bring the
  // caller no nearer to the end.
  if (longueur < 1 || longueur > lecture_piece_max) {
    return pont::ErreurCommande{
        "Commande « lire_piece_wifi » : l'argument « longueur » doit être un entier de 1 à 1048576."};
  }
  std::optional<std::filesystem::path> fichier;
  {
    std::lock_guard verrou(runtime.verrou);
    fichier = fichier_en_attente(runtime.etat, id);
  }
  // Read without the lock: guests go on while a large file is read.
  const json absente{{"absente", true}, {"ok", false}};
  if (!fichier) return json(json_compact(absente));
  // The file may vanish once the lock is released; a failed open or size query then answers
  // "absente", like an unknown id.
  std::ifstream flux(*fichier, std::ios::binary);
  std::error_code erreur;
  const std::uintmax_t taille = std::filesystem::file_size(*fichier, erreur);
  if (!flux || erreur) return json(json_compact(absente));
  std::string octets;
  // For a file of 2500000 bytes read from 2097152 with a length of 1048576, 402848 bytes remain
  // and "fin" is true. A start at or past the end reads nothing and answers empty text with "fin"
  // true.
  if (debut < taille) {
    octets.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(longueur, taille - debut)));
    flux.seekg(static_cast<std::streamoff>(debut));
    flux.read(octets.data(), static_cast<std::streamsize>(octets.size()));
    // A file that shrank after its size was taken counts as absent, rather than giving a short
    // part.
    if (static_cast<std::size_t>(flux.gcount()) != octets.size()) return json(json_compact(absente));
  }
  return json(json_compact(json{{"base64", encoder_base64(octets)},
                                {"fin", debut + octets.size() >= taille},
                                {"ok", true},
                                {"taille", taille}}));
}

pont::ResultatCommande revoquer_session_wifi(WifiRuntime& runtime, std::string_view jeton) {
  std::lock_guard verrou(runtime.verrou);
  revoquer_jeton(runtime.etat, jeton);
  // Saved at once, since the next start replaces the sessions in memory with those of the file and
  // would bring this one back.
  sauver_etat_wifi(runtime.etat);
  return json(nullptr);
}

pont::ResultatCommande lever_blocage_wifi(WifiRuntime& runtime, std::string_view cle) {
  std::lock_guard verrou(runtime.verrou);
  const bool leve = runtime.etat.tentatives.lever(cle);
  // The file is rewritten only when an entry was really removed.
  if (leve) sauver_etat_wifi(runtime.etat);
  return json(json_compact(json{{"leve", leve}}));
}

}  // namespace veldor::lan
