// Saving a file produced by the page into the user's Documents folder.
#pragma once

#include "socle/pont/repartiteur.hpp"

#include <string_view>

namespace veldor::commandes {

// Writes the decoded content to {Documents}/{dossier}/{fichier}, replacing a
// file of that name, and answers the full path. Decoding happens first, so a
// bad content leaves no folder behind.
pont::ResultatCommande enregistrer_fichier_local(std::string_view dossier_app, std::string_view nom_fichier,
                                                 std::string_view contenu_base64, bool ouvrir_apres);

}  // namespace veldor::commandes
