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

// A large text file sent in parts (as text: no base64 to encode and decode
// for each part): each part is added to a file beside the target
// ("{fichier}.enregistrement", emptied by the first part), which becomes the
// target only when the last part is in; until then an older file of that
// name stays whole. Answers the bytes written so far.
pont::ResultatCommande ajouter_fichier_local(std::string_view dossier_app, std::string_view nom_fichier,
                                             std::string_view contenu, bool premier);

// Puts the parts in place and answers the full path, as a one-part save does.
pont::ResultatCommande terminer_fichier_local(std::string_view dossier_app, std::string_view nom_fichier, bool ouvrir_apres);

// Drops the parts written so far.
pont::ResultatCommande abandonner_fichier_local(std::string_view dossier_app, std::string_view nom_fichier);

}  // namespace veldor::commandes
