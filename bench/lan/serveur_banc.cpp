// Runs the LAN server for the load benchmark: a snapshot of 5 module tables
// of 1,000 records each, one signed-in guest. Prints "port token asset" on
// one line, then serves until its standard input closes.
#include "lan/commandes_wifi.hpp"
#include "lan/sessions.hpp"

#include <iostream>
#include <string>

using veldor::lan::json;

namespace {

// Every value comes from the table name and n, so each run builds the same records. For table
// "budget" and n = 7: id "budget-7", op_uuid "op-budget-7", version 1 + 7 % 4 = 4, statut "En
// attente" because 7 is not a multiple of 3, montant 1507.
json fiche(const std::string& table, int n) {
  const std::string id = table + "-" + std::to_string(n);
  return json{{"id", id},
              {"op_uuid", "op-" + id},
              {"version_enregistrement", 1 + n % 4},
              {"cree_le", "2026-01-15T09:30:00.000Z"},
              {"modifie_le", "2026-02-20T17:45:12.345Z"},
              {"est_exemple", false},
              {"est_formation", false},
              {"intitule", "Dossier " + std::to_string(n) + " — Licence 3 Économie"},
              {"etablissement", "Université Lumière Lyon 2"},
              {"ville", "Lyon"},
              {"statut", n % 3 == 0 ? "Acceptée" : "En attente"},
              {"date_limite", "15/03/2026"},
              {"montant", 1500 + n},
              {"notes", "Pièces envoyées par la plateforme Études en France, relance prévue."}};
}

json snapshot_banc() {
  json tables = json::object();
  for (const char* table :
       {"voeux_universites", "pieces_diplomes", "tests_entretien", "visa_garant_logement", "budget"}) {
    json lignes = json::array();
    for (int n = 0; n < 1000; ++n) lignes.push_back(fiche(table, n));
    tables[table] = std::move(lignes);
  }
  // main opens its session on the first account of the state, so the snapshot carries one.
  const json compte{{"id", "c-banc"}, {"identifiant", "banc"}, {"role", "gestionnaire"}, {"actif", true}};
  return json{{"comptes", json::array({compte})}, {"tables", std::move(tables)}};
}

// The script the interface page loads first (its other scripts load later, on demand).
std::string premier_script(const veldor::ressources::TableRessources& table) {
  // Searches the page text for the first script under ./assets/. Without the page or such a
  // script, the icon's path is answered, so the printed line still has its third field.
  const auto page = table.lire("/index.html");
  const std::string debut = "src=\"./assets/";
  const std::size_t position = page ? page->octets.find(debut) : std::string::npos;
  if (position == std::string::npos) return "/favicon.svg";
  // The searched text up to the dot is 6 characters long, so the result starts at the slash and
  // runs to the closing quote: "./assets/a.js" gives "/assets/a.js".
  const std::size_t nom = position + std::string_view("src=\".").size();  // at "/assets/…"
  return page->octets.substr(nom, page->octets.find('"', nom) - nom);
}

}  // namespace

int main() {
  auto runtime = std::make_shared<veldor::lan::WifiRuntime>();
  const veldor::lan::SourcesStatiques sources;
  // Port 0 leaves the choice of port open; the one printed below is read back from the runtime's
  // state.
  const auto resultat = veldor::lan::demarrer_serveur_wifi(runtime, 0, snapshot_banc().dump(), sources);
  if (const auto* erreur = std::get_if<veldor::pont::ErreurCommande>(&resultat)) {
    std::cerr << erreur->message << '\n';
    return 1;
  }
  std::string jeton;
  {
    // The server is already started here, so the shared state is changed under its lock. The block
    // ends before the wait on standard input, which would otherwise keep the lock held.
    std::lock_guard verrou(runtime->verrou);
    auto& etat = runtime->etat;
    etat.sessions.push_back(veldor::lan::nouvelle_session(etat.comptes.front(), "banc", runtime->horloge()));
    jeton = etat.sessions.back()["token"];
  }
  // std::endl flushes, so a program reading this through a pipe gets the line while the server
  // keeps running.
  std::cout << runtime->etat.port << ' ' << jeton << ' ' << premier_script(*sources.table) << std::endl;
  // Lines received are ignored; only the end of the input leaves the loop and lets the server
  // stop.
  for (std::string ligne; std::getline(std::cin, ligne);) {
  }
  veldor::lan::arreter_serveur_wifi(*runtime);
}
