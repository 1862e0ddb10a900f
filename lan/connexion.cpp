/*
 * Takes a guest connection from request to answer, with etape_ deciding which methods act. lire
 * feeds the parser, prendre_requete hands the whole request over, and repondre brings the answer
 * that ecrire then sends. Both transfer methods return when the socket would make them wait, and
 * go on from the kept position at the next call.
 */
#include "lan/connexion.hpp"

#include "lan/adresse_locale.hpp"

namespace veldor::lan {

namespace {

// Chunks read for one connection before the others get their turn.
constexpr int morceaux_par_tour = 16;

}  // namespace

Connexion::Connexion(Socket socket, Instant maintenant, std::shared_ptr<BudgetMemoire> budget)
    : socket_(std::move(socket)),
      ouverte_le_(maintenant),
      derniere_activite_(maintenant),
      lecteur_(std::move(budget)) {
  const auto texte = [&](Socket::Bout bout) {
    const auto adresse = socket_.adresse_ipv4(bout);
    return adresse ? texte_ipv4(*adresse) : std::string();
  };
  adresse_client_ = texte(Socket::Bout::distant);
  adresse_locale_ = texte(Socket::Bout::local);
}

void Connexion::lire(Instant maintenant) {
  char morceau[taille_morceau];
  for (int tour = 0; tour < morceaux_par_tour && etape_ == Etape::lecture; ++tour) {
    const Transfert lu = socket_.recevoir(morceau, lecteur_.a_lire());
    if (lu.etat == Transfert::Etat::attente) return;
    // A closed or failed stream also goes to the parser, which decides whether what it holds is a
    // whole request.
    const auto etat = lu.etat == Transfert::Etat::fait ? lecteur_.recevoir(std::string_view(morceau, lu.octets))
                                                       : lecteur_.fin_du_flux();
    derniere_activite_ = maintenant;
    switch (etat) {
      case LecteurRequete::Etat::complete:
        etape_ = Etape::traitement;
        break;
      case LecteurRequete::Etat::rejetee:
        fermer();
        break;
      case LecteurRequete::Etat::trop_lourde:
        // Goes straight from reading to writing, so prendre_requete yields nothing and no worker
        // sees this request.
        repondre(refus(503, "Serveur Wi-Fi occupé : réessayez dans un instant."), maintenant);
        break;
      default:
        break;
    }
  }
}

std::optional<RequeteRecue> Connexion::prendre_requete() {
  if (etape_ != Etape::traitement || lecteur_.etat() != LecteurRequete::Etat::complete) return std::nullopt;
  RequeteRecue recue{std::move(lecteur_.requete()), lecteur_.prendre_reservation()};
  recue.requete.adresse_client = adresse_client_;
  recue.requete.adresse_locale = adresse_locale_;
  // The stage stays at traitement until the answer comes; the fresh reader keeps a second call
  // from handing over the same request.
  lecteur_ = LecteurRequete();
  return recue;
}

void Connexion::repondre(ReponseHttp reponse, Instant maintenant) {
  // Built before the move below empties the answer.
  entete_ = entete_reponse(reponse);
  reponse_ = std::move(reponse);
  morceau_ = 0;
  ecrits_ = 0;
  etape_ = Etape::ecriture;
  reponse_le_ = maintenant;
  derniere_activite_ = maintenant;
}

void Connexion::ecrire(Instant maintenant) {
  while (etape_ == Etape::ecriture) {
    // Steps over finished and empty pieces alike. With 50 bytes of a 120-byte head sent, it stays
    // on piece 0 and the next send starts at byte 50.
    while (morceau_ < morceaux && ecrits_ == morceau(morceau_).size()) {
      ++morceau_;
      ecrits_ = 0;
    }
    if (morceau_ == morceaux) {
      fermer();
      return;
    }
    const std::string_view reste = morceau(morceau_).substr(ecrits_);
    bool suite = false;
    // Only pieces with bytes count, so the last one that has some is sent with suite false.
    for (std::size_t rang = morceau_ + 1; rang < morceaux; ++rang) suite = suite || !morceau(rang).empty();
    const Transfert ecrit = socket_.envoyer(reste, suite);
    if (ecrit.etat == Transfert::Etat::attente) return;
    if (ecrit.etat != Transfert::Etat::fait) {
      fermer();  // write errors are ignored: the connection just closes
      return;
    }
    ecrits_ += ecrit.octets;
    derniere_activite_ = maintenant;
  }
}

// The views point into entete_ and reponse_, so they end when fermer or repondre replaces those.
std::string_view Connexion::morceau(std::size_t rang) const {
  switch (rang) {
    case 0:
      return entete_;
    case 1:
      return reponse_.corps;
    case 2:
      return reponse_.octets_partages();
    default:
      return reponse_.fin;
  }
}

// Silence is limited in both reading and writing. A connection waiting for its worker has no
// deadline here, and the answer's time runs from repondre, not from the opening.
void Connexion::verifier_delais(Instant maintenant, const DelaisConnexion& delais) {
  const bool muette = maintenant - derniere_activite_ > delais.lecture;
  const auto delai_requete = lecteur_.requete().grand_corps ? delais.requete_grand_corps : delais.requete;
  if (etape_ == Etape::lecture && (muette || maintenant - ouverte_le_ > delai_requete)) fermer();
  if (etape_ == Etape::ecriture && (muette || maintenant - reponse_le_ > delais.reponse)) fermer();
}

// Frees the socket and the buffers at once; the emptied object stays in the loop's table until the
// turn erases finished connections.
void Connexion::fermer() {
  etape_ = Etape::terminee;
  socket_ = Socket();
  lecteur_ = LecteurRequete();
  entete_ = std::string();
  reponse_ = ReponseHttp();
}

}  // namespace veldor::lan
