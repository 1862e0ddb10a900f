// Opening a link outside the application: WhatsApp click-to-chat links only.
#pragma once

#include "socle/pont/repartiteur.hpp"

#include <string_view>

namespace veldor::commandes {

// The only links the page may open with the default program.
inline constexpr std::string_view prefixe_lien_autorise = "https://wa.me/";

pont::ResultatCommande ouvrir_url_externe(std::string_view url);

}  // namespace veldor::commandes
