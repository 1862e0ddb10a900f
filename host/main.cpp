// Process entry: shared sharing state first, then the native commands, then
// the one window; the process lives as long as that window.
#include "host/commandes/commandes.hpp"
#include "socle/plateforme/dossiers.hpp"
#include "socle/plateforme/fenetre.hpp"
#include "socle/pont/repartiteur.hpp"
#include "socle/ressources/table_ressources.hpp"
#include "lan/wifi_runtime.hpp"

#include <exception>
#include <memory>
#include <string>

namespace {

#ifdef VELDOR_SERVEUR_DEV
// Development builds load the page from a local web server; the others use the application's own
// veldor scheme.
constexpr const char* adresse_interface = "http://localhost:5173/";
#else
constexpr const char* adresse_interface = "veldor://app/index.html";
#endif

}  // namespace

int main() {
  try {
    // Shared because the Wi-Fi handlers registered below keep their own copies.
    auto runtime = std::make_shared<veldor::lan::WifiRuntime>();
    // Passed to the window by reference, so it must outlive executer_fenetre; as a local of this
    // block it does.
    veldor::pont::RepartiteurCommandes repartiteur;
    // Must come before the window opens, or the page could call a command that does not exist yet.
    veldor::commandes::enregistrer_commandes(repartiteur, runtime);
    const auto& table = veldor::ressources::TableRessources::integree();
    const veldor::plateforme::ConfigurationFenetre configuration{
        .identifiant_application = "com.veldor.orvanel",
        .titre = "VELDOR Orvanel Pro",
        .largeur = 1200,
        .hauteur = 800,
        .largeur_minimale = 360,
        .hauteur_minimale = 560,
        .adresse_depart = adresse_interface,
        .dossier_donnees_web = veldor::plateforme::dossier_donnees_web(),
    };
    veldor::plateforme::executer_fenetre(configuration, table, repartiteur);
    return 0;
  } catch (const std::exception& erreur) {
    // Catches exceptions from any step above, the window's run included, and shows the reason
    // before exiting with code 1.
    veldor::plateforme::signaler_erreur_demarrage(std::string("Erreur au démarrage de l'application VELDOR: ") +
                                                  erreur.what());
    return 1;
  }
}
