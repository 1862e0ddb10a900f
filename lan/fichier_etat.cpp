#include "lan/fichier_etat.hpp"

#include "socle/plateforme/dossiers.hpp"
#include "socle/pont/nettoyer_nom.hpp"
#include "lan/champs_json.hpp"
#include "lan/fichier_prive.hpp"
#include "lan/file_durable.hpp"
#include "lan/reponse.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace veldor::lan {

namespace {

constexpr std::size_t operations_dans_etat = 1000;

}  // namespace

std::optional<std::filesystem::path> chemin_fichier_etat(const WifiState& etat) {
  const auto base = plateforme::dossier_donnees_locales();
  if (!base) return std::nullopt;
  return *base / "VELDOR" / pont::nettoyer_nom(etat.identifiant_paquet, "com.veldor.app") / "wifi_state.json";
}

void sauver_etat_wifi(const WifiState& etat) {
  const auto chemin = chemin_fichier_etat(etat);
  if (!chemin) return;
  // The newest thousand, as before; the journal of file_durable.hpp keeps them all.
  const auto& operations = etat.operations_appliquees;
  const auto debut = operations.end() - static_cast<std::ptrdiff_t>(std::min(operations.size(), operations_dans_etat));
  const json contenu{
      {"applied_op_uuids", std::vector<std::string>(debut, operations.end())},
      {"revision", etat.revision},
      {"sessions", etat.sessions},
      {"tentatives", etat.tentatives.en_json()},
  };
  remplacer_fichier_prive(*chemin, json_compact(contenu), Ecriture::confiee_au_systeme);
}

namespace {

void lire_fichier_etat(WifiState& etat, std::int64_t maintenant) {
  const auto chemin = chemin_fichier_etat(etat);
  if (!chemin) return;
  // A folder or a file that fails while being read counts as missing.
  json contenu;
  try {
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(*chemin, erreur)) return;
    std::ifstream flux(*chemin, std::ios::binary);
    if (!flux) return;
    contenu = json::parse(flux, nullptr, false);
  } catch (const std::exception&) {
    return;
  }
  if (!contenu.is_object()) return;
  if (const json* sessions = membre(contenu, "sessions"); sessions && sessions->is_array()) {
    etat.sessions.clear();
    for (const json& session : *sessions) {
      const auto expiration = entier_de(session, "expire_le_ms");
      if (session.is_object() && !est_vrai(session, "revoquee") && expiration && *expiration > maintenant) {
        etat.sessions.push_back(session);
      }
    }
  }
  if (const json* operations = membre(contenu, "applied_op_uuids"); operations && operations->is_array()) {
    for (const json& operation : *operations) {
      if (operation.is_string()) etat.operations_appliquees.ajouter(operation.get<std::string>());
    }
  }
  // Absent from the files of older versions: the counters then start empty.
  if (const json* tentatives = membre(contenu, "tentatives"); tentatives && tentatives->is_object()) {
    etat.tentatives.charger(*tentatives, maintenant);
  }
  // The interface reads the revision as a number: one it could not hold exactly is ignored.
  if (const auto revision = entier_positif_ou_nul(contenu, "revision"); revision && *revision <= entier_exact_max) {
    etat.revision = std::max(etat.revision, static_cast<std::uint64_t>(*revision));
  }
}

}  // namespace

void charger_etat_wifi(WifiState& etat, std::int64_t maintenant) {
  // The journal first: it holds the applied operations in their order, the
  // state file only the newest of them.
  charger_file_durable(etat);
  lire_fichier_etat(etat, maintenant);
  // The journal's changes went into the tables without a push.
  etat.textes_tables.clear();
}

}  // namespace veldor::lan
