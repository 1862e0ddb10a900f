/*
 * Hands a link to the system's default opener once its prefix is accepted.
 */
#include "host/commandes/url_externe.hpp"

#include "socle/plateforme/ouverture.hpp"

namespace veldor::commandes {

pont::ResultatCommande ouvrir_url_externe(std::string_view url) {
  // The prefix ends with a slash, so a longer host name that begins alike is refused.
  if (!url.starts_with(prefixe_lien_autorise)) {
    return pont::ErreurCommande{"Lien refusé : seuls les liens WhatsApp (https://wa.me/) peuvent être ouverts."};
  }
  if (auto erreur = plateforme::ouvrir_avec_shell(std::string(url))) {
    return pont::ErreurCommande{"Ouverture externe impossible : " + *erreur};
  }
  return pont::json(nullptr);
}

}  // namespace veldor::commandes
