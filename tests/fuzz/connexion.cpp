// Any bytes sent by a guest over a connection: read by the connection the way
// the server's loop reads it, answered by the routes on a real sharing state
// (accounts, an invitation, a record, a signed-in guest), and written back.
#include "lan/connexion.hpp"
#include "lan/sessions.hpp"
#include "lan/snapshot.hpp"
#include "lan/traitement.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lan = veldor::lan;
using lan::json;

namespace {

constexpr std::int64_t instant_banc = 1'772'352'309'042;  // 2026-03-01T08:05:09.042Z
// The token that the seed requests of a signed-in guest carry.
constexpr const char* jeton_banc = "jeton-banc-essai-0123456789abcdef";

json compte(const std::string& id, const std::string& identifiant, const std::string& role) {
  return json{{"id", id},
              {"identifiant", identifiant},
              {"nom_complet", "Nom de " + identifiant},
              {"role", role},
              {"actif", true},
              {"sel_hex", "sel-" + identifiant},
              {"pin_hash_hex", "pin-" + identifiant},
              {"mot_de_passe_hash_hex", "mdp-" + identifiant}};
}

json snapshot_banc() {
  json nouveau = compte("c-nina", "nina", "operateur");
  nouveau["premier_acces"] = true;
  return json{
      {"app_nom", "VELDOR Orvanel Pro"},
      {"structure", {{"nomOrganisme", "Lycée Saint-Exupéry"}, {"devise", "EUR"}}},
      {"comptes", {compte("c-gerard", "gerard", "gestionnaire"), compte("c-lea", "lea", "lecteur"), nouveau}},
      {"invitations",
       {{{"code", "INV-OK"},
         {"collaborateur_id", "c-nina"},
         {"identifiant", "nina"},
         {"statut", "active"},
         {"expire_le_ms", instant_banc + 900'000}}}},
      {"tables",
       {{"voeux_universites",
         {{{"id", "v1"}, {"ville", "Lyon"}, {"version_enregistrement", 5}, {"op_uuid", "op-v1"}}}},
        {"visas", json::array()}}},
      {"tombstones", json::array()},
  };
}

struct Banc {
  lan::WifiRuntime runtime;
  lan::WifiState depart;
  lan::SourcesStatiques sources;
  std::shared_ptr<lan::BudgetMemoire> budget = std::make_shared<lan::BudgetMemoire>(1024 * 1024);

  Banc() {
    // The state file goes to a folder of this run, never the user's.
    std::string modele = (std::filesystem::temp_directory_path() / "veldor-fuzz-XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr) std::abort();
    ::setenv("LOCALAPPDATA", modele.c_str(), 1);
    sources.dossier_secours = std::filesystem::path(modele) / "dist";
    runtime.horloge = [] { return instant_banc; };
    lan::appliquer_snapshot(runtime.etat, snapshot_banc());
    json session = lan::nouvelle_session(compte("c-gerard", "gerard", "gestionnaire"), "banc", instant_banc);
    session["token"] = jeton_banc;
    runtime.etat.sessions.push_back(session);
    depart = runtime.etat;
  }
};

Banc& banc() {
  static Banc* const instance = new Banc();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  Banc& b = banc();
  b.runtime.etat = b.depart;  // every input meets the same state
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  const auto maintenant = std::chrono::steady_clock::now();

  auto paire = lan::paire_de_sockets();
  if (!paire || !paire->first.rendre_non_bloquant().empty() || !paire->second.rendre_non_bloquant().empty()) {
    std::abort();
  }
  lan::Socket invite = std::move(paire->first);
  lan::Connexion connexion(std::move(paire->second), maintenant, b.budget);

  // The guest's bytes, as fast as the connection takes them, then the guest stops sending.
  std::size_t envoyes = 0;
  while (envoyes < octets.size() && connexion.etape() == lan::Connexion::Etape::lecture) {
    const lan::Transfert ecrit = invite.envoyer(octets.substr(envoyes));
    if (ecrit.etat == lan::Transfert::Etat::fait) envoyes += ecrit.octets;
    connexion.lire(maintenant);
  }
  invite.fermer_envoi();
  for (int tour = 0; connexion.etape() == lan::Connexion::Etape::lecture; ++tour) {
    if (tour > 100'000) __builtin_trap();  // a connection that never finishes reading
    connexion.lire(maintenant);
  }

  if (auto recue = connexion.prendre_requete()) {
    connexion.repondre(lan::repondre_requete(recue->requete, b.runtime, b.sources), maintenant);
  }

  // The answer as the guest receives it.
  std::string recu;
  char morceau[lan::taille_morceau];
  for (int tour = 0;; ++tour) {
    if (tour > 100'000) __builtin_trap();  // an answer that is never written whole
    connexion.ecrire(maintenant);
    const lan::Transfert lu = invite.recevoir(morceau, sizeof morceau);
    if (lu.etat == lan::Transfert::Etat::fait) {
      recu.append(morceau, lu.octets);
    } else if (lu.etat != lan::Transfert::Etat::attente) {
      break;  // the server has closed its end
    }
  }
  if (!recu.empty() && !recu.starts_with("HTTP/1.1 ")) __builtin_trap();
  return 0;
}
