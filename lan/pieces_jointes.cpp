/*
 * Checks, names and tracks the files attached by guests. A piece's metadata travels inside a
 * queued mutation, while its bytes lie in a folder beside the journal under the piece's id. The
 * queue decides what is kept: queued pieces are put back on top of the owner's list, and the
 * cleanup removes files that no queued mutation names. The cleanup therefore needs the queue to be
 * loaded first.
 */
#include "lan/pieces_jointes.hpp"

#include "lan/champs_json.hpp"
#include "lan/file_durable.hpp"
#include "lan/jetons.hpp"
#include "lan/texte.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>
#include <vector>

namespace veldor::lan {

namespace {

constexpr std::size_t caracteres_nom_max = 180;
constexpr std::string_view prefixe_id = "pj-";
constexpr std::size_t chiffres_id = 24;

// UTF-8 of U+0080 to U+009F: C2 80 to C2 9F.
bool controle_c1(std::string_view texte, std::size_t i) {
  // Only the upper bound is tested: in valid UTF-8 the byte after C2 is at least 80. The caller
  // passes the name through utf8_corrige first.
  return static_cast<unsigned char>(texte[i]) == 0xC2 && i + 1 < texte.size() &&
         static_cast<unsigned char>(texte[i + 1]) <= 0x9F;
}

// Gives the path as UTF-8 on every platform, so that file names compare with ids from JSON even
// where native paths are wide.
std::string texte_chemin(const std::filesystem::path& chemin) {
  const std::u8string texte = chemin.u8string();
  return std::string(texte.begin(), texte.end());
}

}  // namespace

std::string_view type_media_piece(std::string_view octets) {
  if (octets.starts_with("%PDF-")) return "application/pdf";
  if (octets.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (octets.starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
  // Bytes 4 to 7 hold the RIFF size, which varies, so they are skipped; the length test keeps
  // substr within the text.
  if (octets.size() >= 12 && octets.starts_with("RIFF") && octets.substr(8, 4) == "WEBP") return "image/webp";
  return "";
}

std::string nettoyer_nom_piece(std::string_view nom) {
  const std::string lisible = utf8_corrige(nom);
  std::string_view base = lisible;
  // Both separators count on every system, since a guest's device may differ from the host:
  // "C:\scans\plan.pdf" gives "plan.pdf".
  if (const std::size_t separateur = base.find_last_of("/\\"); separateur != std::string_view::npos) {
    base.remove_prefix(separateur + 1);
  }
  std::string propre;
  for (std::size_t i = 0; i < base.size(); ++i) {
    const auto octet = static_cast<unsigned char>(base[i]);
    if (controle_c1(base, i)) {
      // Skips the second byte of the pair as well; left alone, it would be an invalid lone byte in
      // the name.
      ++i;
    } else if (octet >= 0x20 && octet != 0x7F) {
      propre += base[i];
    }
  }
  // Trimmed before the cut so that outer spaces do not use up the 180 characters, and again after
  // it because the cut may leave a space at the end.
  propre = rogner(premiers_caracteres(rogner(propre), caracteres_nom_max));
  return propre.empty() ? std::string("piece-jointe") : propre;
}

std::string nouvel_id_piece() { return std::string(prefixe_id) + generer_jeton().substr(0, chiffres_id); }

bool id_piece_valide(std::string_view id) {
  // The id becomes a file name, so its exact shape matters: 27 characters, with only digits and a
  // to f after the prefix, leave no room for a separator or "..".
  if (!id.starts_with(prefixe_id) || id.size() != prefixe_id.size() + chiffres_id) return false;
  return std::all_of(id.begin() + prefixe_id.size(), id.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::filesystem::path> dossier_pieces(const WifiState& etat) {
  auto dossier = chemin_file_durable(etat);
  if (dossier) dossier->replace_filename("pieces_recues");
  return dossier;
}

const json* piece_de(const json& mutation) {
  if (texte_de(mutation, "type") != "piece_jointe") return nullptr;
  const json* piece = membre(mutation, "piece");
  return piece != nullptr && piece->is_object() ? piece : nullptr;
}

std::optional<std::filesystem::path> fichier_piece(const WifiState& etat, const json& piece) {
  const std::string id = texte_de(piece, "id");
  const auto dossier = dossier_pieces(etat);
  // The id comes from JSON and is checked before it is joined to the folder, so a malformed one
  // gives no path at all.
  if (!dossier || !id_piece_valide(id)) return std::nullopt;
  return *dossier / id;
}

json vue_piece(const json& piece) {
  // A list of allowed keys: a field added to pieces later stays hidden from guests until it is
  // named here. A key the piece lacks is left out, not set to null.
  static constexpr std::array<const char*, 8> cles{"id",     "table",     "id_fiche",  "nom_fichier",
                                                   "type_media", "taille", "ajoute_le", "ajoute_par"};
  json vue = json::object();
  for (const char* cle : cles) {
    if (const json* valeur = membre(piece, cle)) vue[cle] = *valeur;
  }
  return vue;
}

void poser_piece(WifiState& etat, const json& piece) {
  const std::string id = texte_de(piece, "id");
  // Replaying a mutation, or finding a queued piece already in the owner's list, must not show it
  // twice; the entry already there is kept.
  const bool presente = std::any_of(etat.pieces_jointes.begin(), etat.pieces_jointes.end(),
                                    [&](const json& autre) { return texte_de(autre, "id") == id; });
  if (!presente) etat.pieces_jointes.push_back(vue_piece(piece));
}

void remplacer_pieces(WifiState& etat, const json& liste) {
  etat.pieces_jointes.clear();
  for (const json& piece : liste) {
    if (piece.is_object()) etat.pieces_jointes.push_back(vue_piece(piece));
  }
  // The owner's list may not yet know pieces still in the queue; without this step they would
  // vanish from the guests' view until stored.
  for (const json& mutation : etat.file_mutations) {
    if (const json* piece = piece_de(mutation)) poser_piece(etat, *piece);
  }
}

std::size_t octets_piece(const json& mutation) {
  const json* piece = piece_de(mutation);
  // The announced size, not the size on disk; other mutations count as 0, as does a size that is
  // missing or not a valid count.
  return piece != nullptr ? static_cast<std::size_t>(entier_positif_ou_nul(*piece, "taille").value_or(0)) : 0;
}

void supprimer_fichiers_pieces(const WifiState& etat, std::span<const json> mutations) {
  for (const json& mutation : mutations) {
    const json* piece = piece_de(mutation);
    if (piece == nullptr) continue;
    // The error is taken and dropped, so a file already gone does not stop the others from being
    // removed.
    std::error_code erreur;
    if (const auto fichier = fichier_piece(etat, *piece)) std::filesystem::remove(*fichier, erreur);
  }
}

void supprimer_pieces_orphelines(const WifiState& etat) {
  const auto dossier = dossier_pieces(etat);
  if (!dossier) return;
  std::set<std::string> nommees;
  for (const json& mutation : etat.file_mutations) {
    if (const json* piece = piece_de(mutation)) nommees.insert(texte_de(*piece, "id"));
  }
  // Listed first, removed after: the folder is not changed while it is read.
  std::vector<std::filesystem::path> orphelines;
  std::error_code erreur;
  // The error code replaces exceptions: a folder that does not exist ends the loop at once, and a
  // failure midway still lets the entries found so far be removed.
  for (std::filesystem::directory_iterator it(*dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    if (!nommees.contains(texte_chemin(it->path().filename()))) orphelines.push_back(it->path());
  }
  // remove_all, because an entry that no piece names may also be a folder with contents.
  for (const auto& orpheline : orphelines) std::filesystem::remove_all(orpheline, erreur);
}

}  // namespace veldor::lan
