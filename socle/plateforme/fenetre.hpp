// The application's one window and its embedded web view.
#pragma once

#include "socle/pont/repartiteur.hpp"
#include "socle/ressources/table_ressources.hpp"

#include <filesystem>
#include <string>

namespace veldor::plateforme {

struct ConfigurationFenetre {
  std::string identifiant_application;  // window class and icon name, as the desktop entry names them
  std::string titre;
  int largeur = 0;
  int hauteur = 0;
  int largeur_minimale = 0;
  int hauteur_minimale = 0;
  std::string adresse_depart;  // the page the view loads first
  std::filesystem::path dossier_donnees_web;
};

// Opens the window and runs its event loop until it is closed. Throws
// std::runtime_error when the window or its web view cannot be created.
void executer_fenetre(const ConfigurationFenetre& configuration, const ressources::TableRessources& table,
                      const pont::RepartiteurCommandes& repartiteur);

// Tells why the application could not start, on the error stream.
void signaler_erreur_demarrage(const std::string& message);

}  // namespace veldor::plateforme
