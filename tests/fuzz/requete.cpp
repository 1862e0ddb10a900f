// Any bytes as the start of a request: the incremental reader, fed in reads of
// varying sizes like a socket delivers them, and the header helpers on their own.
#include "lan/requete.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace lan = veldor::lan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  // The first byte sets the size of each read (1 … 256 bytes), the rest is what arrives.
  const std::size_t morceau = std::size_t{donnees[0]} + 1;
  const std::string_view octets(reinterpret_cast<const char*>(donnees) + 1, taille - 1);

  // A small budget, so bodies past the share every connection gets meet the refusal too.
  lan::LecteurRequete lecteur(std::make_shared<lan::BudgetMemoire>(96 * 1024));
  std::size_t lus = 0;
  while (lus < octets.size() && lecteur.etat() != lan::LecteurRequete::Etat::complete &&
         lecteur.etat() != lan::LecteurRequete::Etat::rejetee &&
         lecteur.etat() != lan::LecteurRequete::Etat::trop_lourde) {
    const std::size_t place = lecteur.a_lire();
    if (place == 0) __builtin_trap();  // a reader still waiting must take at least one byte
    const std::size_t n = std::min({morceau, place, octets.size() - lus});
    lecteur.recevoir(octets.substr(lus, n));
    lus += n;
  }
  if (lecteur.etat() == lan::LecteurRequete::Etat::entete || lecteur.etat() == lan::LecteurRequete::Etat::corps) {
    lecteur.fin_du_flux();
  }
  if (lecteur.etat() == lan::LecteurRequete::Etat::complete) {
    const lan::RequeteHttp& requete = lecteur.requete();
    if (requete.corps.size() > lan::plafond_corps(requete) || requete.corps.size() > requete.longueur_annoncee) __builtin_trap();
  }

  lan::analyser_entete(octets);
  lan::decoder_pourcent(octets);
  lan::lire_longueur_contenu(octets);
  lan::jeton_bearer(octets);
  lan::accepte_gzip(octets);
  return 0;
}
