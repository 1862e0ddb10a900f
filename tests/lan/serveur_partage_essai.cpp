// Drives the sharing commands from the browser tests, in place of the
// owner's window: one command per line on standard input ("demarrer_serveur_wifi
// {args}"), one JSON answer per line on standard output, {"valeur": …} or
// {"erreur": "…"}. The server serves the built interface on loopback.
#include "lan/commandes_wifi.hpp"

#include <iostream>
#include <string>

using veldor::lan::json;

namespace {

// A missing key and a value of another type both give an empty string, so {"lot": 3} reaches its
// command as "" instead of throwing.
std::string texte(const json& arguments, const char* cle) {
  const auto trouve = arguments.find(cle);
  return trouve != arguments.end() && trouve->is_string() ? trouve->get<std::string>() : std::string();
}

}  // namespace

int main() {
  auto runtime = std::make_shared<veldor::lan::WifiRuntime>();
  const veldor::lan::SourcesStatiques sources;
  for (std::string ligne; std::getline(std::cin, ligne);) {
    const auto espace = ligne.find(' ');
    // With no space in the line, find returns npos and substr takes everything, so
    // "etat_serveur_wifi" alone is a full command.
    const std::string commande = ligne.substr(0, espace);
    // Only the first space separates, so the JSON may hold spaces of its own. The last argument
    // turns parse exceptions off: text that is not JSON yields a discarded value, in which texte
    // finds no key.
    const json arguments = espace == std::string::npos ? json::object() : json::parse(ligne.substr(espace + 1), nullptr, false);
    // Stands as the answer for a name that matches no branch below; a known command overwrites it.
    veldor::pont::ResultatCommande resultat = veldor::pont::ErreurCommande{"Commande inconnue : " + commande};
    if (commande == "demarrer_serveur_wifi") {
      const auto port = arguments.value("port", 0);
      resultat = veldor::lan::demarrer_serveur_wifi(runtime, static_cast<std::uint16_t>(port), texte(arguments, "snapshotJson"), sources);
    } else if (commande == "arreter_serveur_wifi") {
      resultat = veldor::lan::arreter_serveur_wifi(*runtime);
    } else if (commande == "etat_serveur_wifi") {
      resultat = veldor::lan::etat_serveur_wifi(*runtime);
    } else if (commande == "maj_snapshot_wifi") {
      resultat = veldor::lan::maj_snapshot_wifi(*runtime, texte(arguments, "snapshotJson"));
    } else if (commande == "maj_delta_wifi") {
      resultat = veldor::lan::maj_delta_wifi(*runtime, texte(arguments, "deltaJson"));
    } else if (commande == "tirer_mutations_wifi") {
      resultat = veldor::lan::tirer_mutations_wifi(*runtime);
    } else if (commande == "confirmer_mutations_wifi") {
      resultat = veldor::lan::confirmer_mutations_wifi(*runtime, texte(arguments, "lot"));
    } else if (commande == "lire_piece_wifi") {
      resultat = veldor::lan::lire_piece_wifi(*runtime, texte(arguments, "id"), arguments.value("debut", std::uint64_t{0}),
                                              arguments.value("longueur", std::uint64_t{0}));
    } else if (commande == "revoquer_session_wifi") {
      resultat = veldor::lan::revoquer_session_wifi(*runtime, texte(arguments, "token"));
    } else if (commande == "lever_blocage_wifi") {
      resultat = veldor::lan::lever_blocage_wifi(*runtime, texte(arguments, "cle"));
    }
    // Without indentation dump() keeps the answer on one line, and endl flushes it at once, for a
    // caller that waits for it before sending its next command.
    if (const auto* erreur = std::get_if<veldor::pont::ErreurCommande>(&resultat)) {
      std::cout << json{{"erreur", erreur->message}}.dump() << std::endl;
    } else {
      std::cout << json{{"valeur", std::get<json>(resultat)}}.dump() << std::endl;
    }
  }
  // Reached at the end of standard input, so closing the input also stops a server left running.
  veldor::lan::arreter_serveur_wifi(*runtime);
}
