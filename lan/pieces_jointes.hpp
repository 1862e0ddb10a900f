// Files that guests attach to records: what is accepted, where the host
// keeps them (beside the journal, until the owner has stored them) and the
// list of them that guests see.
#pragma once

#include "lan/wifi_runtime.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veldor::lan {

// "application/pdf", "image/jpeg", "image/png" or "image/webp" as the first
// bytes tell; "" for anything else.
std::string_view type_media_piece(std::string_view octets);

// The name as guests sent it, without path (what follows the last "/" or
// "\"), control characters or surrounding spaces, at most 180 characters;
// "piece-jointe" when nothing is left.
std::string nettoyer_nom_piece(std::string_view nom);

// "pj-" and 24 random lowercase hexadecimal characters; only such ids name files.
std::string nouvel_id_piece();
bool id_piece_valide(std::string_view id);

// pieces_recues/ beside the journal; nothing when the environment names no local data folder.
std::optional<std::filesystem::path> dossier_pieces(const WifiState& etat);

// The `piece` object of a queued attachment mutation; nullptr for any other mutation.
const json* piece_de(const json& mutation);
// Its file, when its id is one the host draws.
std::optional<std::filesystem::path> fichier_piece(const WifiState& etat, const json& piece);

// What guests see of a piece: its metadata, neither its bytes nor its digest.
json vue_piece(const json& piece);

// Appends the piece's metadata to the list guests see, unless its id is there.
void poser_piece(WifiState& etat, const json& piece);

// The owner's list replaces the host's; the queued pieces stay on top of it.
void remplacer_pieces(WifiState& etat, const json& liste);

// The bytes of queued pieces, as their mutations announce them.
std::size_t octets_piece(const json& mutation);

// Deletes the files of the pieces these mutations carry (the owner stored them).
void supprimer_fichiers_pieces(const WifiState& etat, std::span<const json> mutations);

// Deletes what pieces_recues/ holds that no queued piece names.
void supprimer_pieces_orphelines(const WifiState& etat);

}  // namespace veldor::lan
