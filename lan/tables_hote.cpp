/*
 * Finds, removes and places records in the tables of the shared state. Each table is one array:
 * the owner's records first, their count in part_proprietaire, then the guests'. retirer_fiche and
 * placer_fiche_proprietaire move that count together with the array, while poser_fiche leaves it
 * alone because it replaces in place or appends.
 */
#include "lan/tables_hote.hpp"

#include "lan/champs_json.hpp"

#include <algorithm>
#include <string_view>

namespace veldor::lan {

namespace {

bool meme_id(const json& ligne, std::string_view id) {
  const json* valeur = membre(ligne, "id");
  return valeur != nullptr && valeur->is_string() && valeur->get_ref<const std::string&>() == id;
}

std::u16string unites_utf16(std::string_view texte) {
  std::u16string unites;
  for (std::size_t i = 0; i < texte.size();) {
    const auto octet = static_cast<unsigned char>(texte[i]);
    const std::size_t longueur = octet < 0x80 ? 1 : octet < 0xE0 ? 2 : octet < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: for C3 A9 it is 0x1F, giving 3, then (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t point = longueur == 1 ? octet : octet & (0x7F >> longueur);
    for (std::size_t k = 1; k < longueur && i + k < texte.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(texte[i + k]) & 0x3F);
    }
    if (point >= 0x10000) {
      // Beyond U+FFFF a character takes two units: U+1F600 gives D83D DE00.
      unites.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
      unites.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
    } else {
      unites.push_back(static_cast<char16_t>(point));
    }
    i += longueur;
  }
  return unites;
}

// IndexedDB compares text keys by UTF-16 code units; bytes give the same
// order as long as both are ASCII.
bool avant_cle(std::string_view a, std::string_view b) {
  const auto ascii = [](std::string_view t) { return std::all_of(t.begin(), t.end(), [](char c) { return c >= 0; }); };
  if (ascii(a) && ascii(b)) return a < b;
  // The two orders differ here: U+FFFD comes before U+1F600 in bytes (EF < F0) but after it in
  // units (FFFD > D83D).
  return unites_utf16(a) < unites_utf16(b);
}

json& lignes_de(WifiState& etat, const std::string& table) {
  json& lignes = etat.tables[table];
  if (!lignes.is_array()) lignes = json::array();
  return lignes;
}

}  // namespace

bool fiche_presente(const WifiState& etat, const std::string& table, std::string_view id) {
  const auto lignes = etat.tables.find(table);
  return lignes != etat.tables.end() && lignes->is_array() &&
         std::any_of(lignes->begin(), lignes->end(), [&](const json& ligne) { return meme_id(ligne, id); });
}

void retirer_fiche(WifiState& etat, const std::string& table, const std::string& id) {
  const auto trouvee = etat.tables.find(table);
  if (trouvee == etat.tables.end() || !trouvee->is_array()) return;
  json& lignes = *trouvee;
  std::size_t& part = etat.part_proprietaire[table];
  // Goes backwards so that an erase does not shift the rows still to be visited. Only a row below
  // `part` was the owner's: with a, b, c and part 2, removing b leaves 1, removing c leaves 2.
  for (std::size_t i = lignes.size(); i-- > 0;) {
    if (!meme_id(lignes[i], id)) continue;
    lignes.erase(i);
    if (i < part) --part;
  }
}

void poser_fiche(WifiState& etat, const std::string& table, json record) {
  json& lignes = lignes_de(etat, table);
  const std::string id = texte_de(record, "id");
  const auto trouvee = std::find_if(lignes.begin(), lignes.end(), [&](const json& ligne) { return meme_id(ligne, id); });
  if (trouvee != lignes.end()) {
    *trouvee = std::move(record);
  } else {
    lignes.push_back(std::move(record));
  }
}

void placer_fiche_proprietaire(WifiState& etat, const std::string& table, json record) {
  const std::string id = texte_de(record, "id");
  retirer_fiche(etat, table, id);
  json& lignes = lignes_de(etat, table);
  std::size_t& part = etat.part_proprietaire[table];
  // lignes_de may just have replaced a value that was no array with an empty one, leaving a count
  // larger than the table and an iterator past its end.
  part = std::min(part, lignes.size());
  const auto fin = lignes.begin() + static_cast<std::ptrdiff_t>(part);
  // Binary search, so the owner's part must already be in avant_cle order. With a, d, then a
  // guest's z and part 2, placing c gives a, c, d, z and part 3.
  const auto place = std::partition_point(lignes.begin(), fin, [&](const json& ligne) {
    const json* autre = membre(ligne, "id");
    return autre != nullptr && autre->is_string() && avant_cle(autre->get_ref<const std::string&>(), id);
  });
  lignes.insert(place, std::move(record));
  ++part;
}

}  // namespace veldor::lan
