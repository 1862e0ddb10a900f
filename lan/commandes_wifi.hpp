// The sharing commands of the bridge. Those that answer an object answer
// it as JSON text.
#pragma once

#include "socle/pont/repartiteur.hpp"
#include "lan/statique.hpp"
#include "lan/wifi_runtime.hpp"

#include <cstdint>
#include <memory>
#include <string_view>

namespace veldor::lan {

// Applies the snapshot (an invalid one is ignored) and starts the server when
// it is not running; answers the status.
pont::ResultatCommande demarrer_serveur_wifi(const std::shared_ptr<WifiRuntime>& runtime, std::uint16_t port,
                                             std::string_view snapshot_json, const SourcesStatiques& sources);

// Clears the running flag; the listener stops at its next turn.
pont::ResultatCommande arreter_serveur_wifi(WifiRuntime& runtime);

pont::ResultatCommande etat_serveur_wifi(WifiRuntime& runtime);
pont::ResultatCommande maj_snapshot_wifi(WifiRuntime& runtime, std::string_view snapshot_json);
// The owner's changes since its last push (snapshot.hpp): {"ok":true,"revision"},
// or "ok" false when they were made for another copy (a full push is then due).
pont::ResultatCommande maj_delta_wifi(WifiRuntime& runtime, std::string_view delta_json);
pont::ResultatCommande tirer_mutations_wifi(WifiRuntime& runtime);
// The owner stored the batch `lot` of a pull: {"confirme":true}, or false
// when no batch of that name waits.
pont::ResultatCommande confirmer_mutations_wifi(WifiRuntime& runtime, std::string_view lot);
// Bytes [debut, debut + longueur) of the file of a queued piece (pieces_jointes.hpp):
// {"ok":true,"taille","base64","fin"}, `fin` when they reach its end; or
// {"ok":false,"absente":true} when no queued piece has that id or its file is
// gone. `longueur` goes from 1 to 1 MiB.
pont::ResultatCommande lire_piece_wifi(WifiRuntime& runtime, std::string_view id, std::uint64_t debut,
                                       std::uint64_t longueur);
pont::ResultatCommande revoquer_session_wifi(WifiRuntime& runtime, std::string_view jeton);
// Forgets the failed attempts of an identifier or an address, so that it may
// try again at once: {"leve":true}, or false when nothing held it.
pont::ResultatCommande lever_blocage_wifi(WifiRuntime& runtime, std::string_view cle);

}  // namespace veldor::lan
