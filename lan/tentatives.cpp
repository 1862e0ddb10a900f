/*
 * Keeps two tables of failure counters, one by identifier and one by address, and turns them into
 * waits. A failure goes through compter, which sets the end of the key's wait; attente reads it
 * back, and refus_tentatives words the refusal. Expired entries are not removed by a timer:
 * readers ignore them, and they go when a table is full or their key fails again. Times are
 * milliseconds passed in by the caller, and nothing here takes a lock.
 */
#include "lan/tentatives.hpp"

#include "socle/plateforme/heure.hpp"
#include "lan/champs_json.hpp"
#include "lan/texte.hpp"

#include <algorithm>
#include <cstdio>

namespace veldor::lan {

namespace {

// A key forgets its failures 15 minutes after the last one, once it no longer waits.
bool en_cours(const CompteurEchecs& compteur, std::int64_t maintenant) {
  return compteur.attente_jusqu_a_ms > maintenant || compteur.dernier_echec_ms > maintenant - duree_blocage_ms;
}

// An expired entry reads as absent even though it is still in the table. The pointer aims into the
// table, so it holds only until that entry is erased.
const CompteurEchecs* trouver(const std::map<std::string, CompteurEchecs, std::less<>>& table, std::string_view cle,
                              std::int64_t maintenant) {
  if (cle.empty()) return nullptr;
  const auto it = table.find(cle);
  return it != table.end() && en_cours(it->second, maintenant) ? &it->second : nullptr;
}

json table_en_json(const std::map<std::string, CompteurEchecs, std::less<>>& table) {
  json objet = json::object();
  for (const auto& [cle, compteur] : table) {
    objet[cle] = json{{"echecs", compteur.echecs},
                      {"dernier_echec_ms", compteur.dernier_echec_ms},
                      {"attente_jusqu_a_ms", compteur.attente_jusqu_a_ms}};
  }
  return objet;
}

}  // namespace

std::optional<std::int64_t> Tentatives::attente(std::string_view identifiant, std::string_view adresse,
                                                std::int64_t maintenant) const {
  std::optional<std::int64_t> fin;
  for (const CompteurEchecs* compteur : {trouver(identifiants_, identifiant, maintenant),
                                         trouver(adresses_, adresse, maintenant)}) {
    if (compteur != nullptr && compteur->attente_jusqu_a_ms > maintenant) {
      // A wait of the identifier until 5000 and one of the address until 8000 give 8000; if
      // neither waits, `fin` stays empty.
      fin = std::max(fin.value_or(0), compteur->attente_jusqu_a_ms);
    }
  }
  return fin;
}

bool Tentatives::surveille(std::string_view identifiant, std::int64_t maintenant) const {
  const CompteurEchecs* compteur = trouver(identifiants_, identifiant, maintenant);
  return compteur != nullptr && compteur->echecs > 0;
}

void Tentatives::echec(std::string_view identifiant, std::string_view adresse, std::int64_t maintenant) {
  if (!identifiant.empty()) compter(identifiants_, identifiant, maintenant);
  if (!adresse.empty()) compter(adresses_, adresse, maintenant);
}

void Tentatives::compter(Table& table, std::string_view cle, std::int64_t maintenant) {
  auto it = table.find(cle);
  if (it == table.end()) {
    // Room is made before the insertion, so the new key cannot be the one evicted.
    faire_place(table, maintenant);
    it = table.emplace(std::string(cle), CompteurEchecs{}).first;
  } else if (!en_cours(it->second, maintenant)) {
    it->second = CompteurEchecs{};
  }
  CompteurEchecs& compteur = it->second;
  // The cap also bounds the shift below. A failure counted while the key is blocked renews the
  // full 15 minutes.
  compteur.echecs = std::min(compteur.echecs + 1, echecs_avant_blocage);
  compteur.dernier_echec_ms = maintenant;
  if (compteur.echecs >= echecs_avant_blocage) {
    compteur.attente_jusqu_a_ms = maintenant + duree_blocage_ms;
  } else if (compteur.echecs >= echecs_avant_attente) {
    // The 5th failure waits 1000 << 0 = 1 s, the 6th 2 s, the 9th 1000 << 4 = 16 s; the 10th takes
    // the branch above.
    compteur.attente_jusqu_a_ms = maintenant + (premiere_attente_ms << (compteur.echecs - echecs_avant_attente));
  }
}

// Leaves at least one free slot. The full scan for expired keys runs only once the table has
// reached its limit, and a key still in force is dropped only if that scan freed nothing.
void Tentatives::faire_place(Table& table, std::int64_t maintenant) {
  if (table.size() < cles_suivies_max) return;
  std::erase_if(table, [&](const auto& paire) { return !en_cours(paire.second, maintenant); });
  if (table.size() < cles_suivies_max) return;
  table.erase(std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
    return a.second.dernier_echec_ms < b.second.dernier_echec_ms;
  }));
}

bool Tentatives::succes(std::string_view identifiant) {
  const auto it = identifiants_.find(identifiant);
  if (it == identifiants_.end()) return false;
  identifiants_.erase(it);
  return true;
}

// The key may name either kind, so both tables are searched. An identifier is found only if it was
// counted under its trimmed, lower-case form; an address is trimmed but keeps its case.
bool Tentatives::lever(std::string_view cle) {
  const auto identifiant = identifiants_.find(minuscules(rogner(cle)));
  const auto adresse = adresses_.find(rogner(cle));
  const bool trouve = identifiant != identifiants_.end() || adresse != adresses_.end();
  if (identifiant != identifiants_.end()) identifiants_.erase(identifiant);
  if (adresse != adresses_.end()) adresses_.erase(adresse);
  return trouve;
}

json Tentatives::blocages(std::int64_t maintenant) const {
  json liste = json::array();
  for (const auto& [type, table] : {std::pair{"identifiant", &identifiants_}, std::pair{"adresse", &adresses_}}) {
    for (const auto& [cle, compteur] : *table) {
      // Keys with fewer than 5 failures have no wait and are left out, as are those whose wait has
      // ended.
      if (compteur.attente_jusqu_a_ms <= maintenant) continue;
      liste.push_back(
          json{{"type", type}, {"cle", cle}, {"echecs", compteur.echecs}, {"jusqu_a_ms", compteur.attente_jusqu_a_ms}});
    }
  }
  return liste;
}

json Tentatives::en_json() const {
  return json{{"identifiants", table_en_json(identifiants_)}, {"adresses", table_en_json(adresses_)}};
}

void Tentatives::charger(const json& contenu, std::int64_t maintenant) {
  for (const auto& [nom, table] : {std::pair{"identifiants", &identifiants_}, std::pair{"adresses", &adresses_}}) {
    const json* lues = membre(contenu, nom);
    // A missing or malformed member leaves its table as it was; an object replaces the whole
    // table, even when it is empty.
    if (lues == nullptr || !lues->is_object()) continue;
    table->clear();
    for (const auto& [cle, lu] : lues->items()) {
      const auto echecs = entier_positif_ou_nul(lu, "echecs");
      const auto dernier = entier_positif_ou_nul(lu, "dernier_echec_ms");
      const auto attente = entier_positif_ou_nul(lu, "attente_jusqu_a_ms");
      // One unusable entry is skipped without losing the others.
      if (cle.empty() || !echecs || !dernier || !attente) continue;
      // Never longer than a fresh block: a clock set back does not hold a key for days.
      const CompteurEchecs compteur{static_cast<int>(std::min<std::int64_t>(*echecs, echecs_avant_blocage)), *dernier,
                                    std::min(*attente, maintenant + duree_blocage_ms)};
      // Failures that expired while the state was on disk are not brought back.
      if (!en_cours(compteur, maintenant)) continue;
      faire_place(*table, maintenant);
      table->insert_or_assign(cle, compteur);
    }
  }
}

ReponseHttp refus_tentatives(std::int64_t jusqu_a, std::int64_t maintenant) {
  const std::int64_t reste = jusqu_a - maintenant;
  if (reste <= 60'000) {
    // Rounded up so that the wait is over at the time shown: 1500 ms left gives 2 seconds, 1000 ms
    // gives 1.
    const std::int64_t secondes = (reste + 999) / 1000;
    return refus(429, "Trop de tentatives. Réessayez dans " + std::to_string(secondes) +
                          (secondes > 1 ? " secondes." : " seconde."));
  }
  // The next whole minute, so that trying at the time shown is never too early.
  const auto heure = plateforme::heure_locale((jusqu_a + 59'999) / 60'000 * 60'000);
  char texte[8];
  std::snprintf(texte, sizeof texte, "%02d:%02d", heure.heures, heure.minutes);
  return refus(429, std::string("Trop de tentatives. Réessayez après ") + texte + ".");
}

}  // namespace veldor::lan
