/*
 * Turns the bytes of a connection into one RequeteHttp under fixed size limits. LecteurRequete
 * buffers input until the empty line, has analyser_entete parse the block before it, then collects
 * the announced number of body bytes, drawing on the memory budget for large bodies. Its state
 * only moves forward: the caller alternates a_lire and recevoir until it leaves the header and
 * body states, or calls fin_du_flux when the peer stops. The free functions decode single values
 * and hold no state.
 */
#include "lan/requete.hpp"

#include "lan/texte.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>
#include <vector>

namespace veldor::lan {

namespace {

int valeur_hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string majuscules(std::string_view texte) {
  std::string sortie(texte);
  std::transform(sortie.begin(), sortie.end(), sortie.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return sortie;
}

std::string minuscules_ascii(std::string_view texte) {
  std::string sortie(texte);
  std::transform(sortie.begin(), sortie.end(), sortie.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return sortie;
}

// Runs of blanks separate words and give no empty ones, so a blank line yields an empty list. The
// views point into `ligne` and live no longer than its text.
std::vector<std::string_view> mots(std::string_view ligne) {
  std::vector<std::string_view> resultat;
  std::size_t position = 0;
  while (true) {
    position = ligne.find_first_not_of(" \t", position);
    if (position == std::string_view::npos) return resultat;
    const std::size_t fin = std::min(ligne.find_first_of(" \t", position), ligne.size());
    resultat.push_back(ligne.substr(position, fin - position));
    position = fin;
  }
}

// Lines of the block, each without its final carriage return.
std::vector<std::string_view> lignes(std::string_view bloc) {
  // The list has at least one entry, even for an empty block, which is what lets analyser_entete
  // call front() without a test.
  std::vector<std::string_view> resultat;
  while (true) {
    const std::size_t fin = bloc.find('\n');
    std::string_view ligne = bloc.substr(0, fin);
    if (ligne.ends_with('\r')) ligne.remove_suffix(1);
    resultat.push_back(ligne);
    if (fin == std::string_view::npos) return resultat;
    bloc.remove_prefix(fin + 1);
  }
}

void lire_entete(RequeteHttp& requete, std::string_view ligne) {
  const std::size_t deux_points = ligne.find(':');
  if (deux_points == std::string_view::npos) return;
  const std::string nom = minuscules_ascii(rogner(ligne.substr(0, deux_points)));
  const std::string valeur = rogner(ligne.substr(deux_points + 1));
  if (nom == "authorization") {
    if (auto jeton = jeton_bearer(valeur)) requete.jeton = std::move(*jeton);
  } else if (nom == "content-length") {
    // A large body's real length is kept, to tell its sender how much too large it is.
    requete.longueur_annoncee =
        lire_longueur_contenu(valeur, requete.grand_corps ? std::numeric_limits<std::size_t>::max() : taille_max_corps);
  } else if (nom == "host") {
    // Two Host headers leave no single name to check: the request is refused.
    requete.hote = requete.hote ? std::string() : valeur;
  } else if (nom == "accept-encoding") {
    // Several of these headers add up: once one has accepted gzip, a later one cannot withdraw it.
    requete.accepte_gzip = requete.accepte_gzip || accepte_gzip(valeur);
  } else if (nom == "if-none-match") {
    requete.etiquette_connue = valeur;
  }
}

// Accept-Encoding parameters, e.g. "q=0.5"; only a zero weight refuses.
bool poids_nul(std::string_view parametres) {
  // The first q parameter decides: "q=0" and "q=0.000" are zero, while "q=0.5" and an empty "q="
  // are not.
  for (std::size_t debut = 0; debut < parametres.size();) {
    const std::size_t fin = std::min(parametres.find(';', debut), parametres.size());
    const std::string parametre = minuscules_ascii(rogner(parametres.substr(debut, fin - debut)));
    if (parametre.starts_with("q=")) {
      const std::string_view poids = std::string_view(parametre).substr(2);
      return !poids.empty() && poids.find_first_not_of("0.") == std::string_view::npos;
    }
    debut = fin + 1;
  }
  return false;
}

}  // namespace

// An escape that is cut short or not hexadecimal is kept as written: "%41" gives 4 * 16 + 1 = 65,
// "A", but "%4" stays "%4". UTF-8 is repaired only at the end, because one character may span
// several escapes.
std::string decoder_pourcent(std::string_view texte) {
  std::string octets;
  octets.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == '+') {
      octets += ' ';
    } else if (c == '%' && i + 2 < texte.size() && valeur_hexa(texte[i + 1]) >= 0 && valeur_hexa(texte[i + 2]) >= 0) {
      octets += static_cast<char>(valeur_hexa(texte[i + 1]) * 16 + valeur_hexa(texte[i + 2]));
      i += 2;
    } else {
      octets += c;
    }
  }
  return utf8_corrige(octets);
}

bool accepte_gzip(std::string_view valeur) {
  for (std::size_t debut = 0; debut <= valeur.size();) {
    const std::size_t fin = std::min(valeur.find(',', debut), valeur.size());
    const std::string_view element = valeur.substr(debut, fin - debut);
    const std::size_t point_virgule = std::min(element.find(';'), element.size());
    // Without a semicolon the parameters are empty; the min keeps their start within the element,
    // since substr throws beyond its end.
    if (minuscules_ascii(rogner(element.substr(0, point_virgule))) == "gzip" &&
        !poids_nul(element.substr(std::min(point_virgule + 1, element.size())))) {
      return true;
    }
    debut = fin + 1;
  }
  return false;
}

std::size_t lire_longueur_contenu(std::string_view valeur, std::size_t plafond) {
  if (valeur.starts_with('+')) valeur.remove_prefix(1);
  if (valeur.empty()) return 0;
  std::size_t longueur = 0;
  for (const char c : valeur) {
    if (c < '0' || c > '9') return 0;
    const auto chiffre = static_cast<std::size_t>(c - '0');
    // Tested before multiplying, as unsigned arithmetic would wrap silently; a number too long to
    // hold counts as 0, not as the cap.
    if (longueur > (std::numeric_limits<std::size_t>::max() - chiffre) / 10) return 0;
    longueur = longueur * 10 + chiffre;
  }
  return std::min(longueur, plafond);
}

std::size_t plafond_corps(const RequeteHttp& requete) {
  return requete.grand_corps ? taille_max_piece : taille_max_corps;
}

std::string parametre_requete(std::string_view requete, std::string_view nom) {
  while (true) {
    const std::size_t fin = requete.find('&');
    const std::string_view partie = requete.substr(0, fin);
    const std::size_t egal = partie.find('=');
    if (partie.substr(0, egal) == nom) {
      return egal == std::string_view::npos ? std::string() : decoder_pourcent(partie.substr(egal + 1));
    }
    if (fin == std::string_view::npos) return {};
    requete.remove_prefix(fin + 1);
  }
}

std::optional<std::string> jeton_bearer(std::string_view valeur) {
  if (valeur.size() <= 6 || !(valeur.starts_with("Bearer ") || valeur.starts_with("bearer "))) return std::nullopt;
  return rogner(valeur.substr(7));
}

std::optional<RequeteHttp> analyser_entete(std::string_view bloc) {
  const auto toutes = lignes(bloc);
  const auto premiers_mots = mots(toutes.front());
  if (premiers_mots.size() < 2) return std::nullopt;
  RequeteHttp requete;
  requete.methode = majuscules(premiers_mots[0]);
  const std::string_view cible = premiers_mots[1];
  const std::size_t interrogation = cible.find('?');
  requete.chemin = decoder_pourcent(cible.substr(0, interrogation));
  if (interrogation != std::string_view::npos) requete.requete = std::string(cible.substr(interrogation + 1));
  // Must be set before the header lines are read, because lire_entete picks the cap for
  // Content-Length from it.
  requete.grand_corps = requete.methode == "POST" && requete.chemin == chemin_piece_jointe;
  for (std::size_t i = 1; i < toutes.size(); ++i) lire_entete(requete, toutes[i]);
  // True only for attachments, since other lengths were already lowered to their cap. An announced
  // 30000000 exceeds 20971520: it moves to `longueur_refusee` and the announced length becomes 0,
  // so the reader completes without a body.
  if (requete.longueur_annoncee > plafond_corps(requete)) {
    requete.longueur_refusee = std::exchange(requete.longueur_annoncee, 0);
  }
  return requete;
}

std::size_t LecteurRequete::a_lire() const {
  if (etat_ != Etat::corps) return taille_morceau;
  // The subtraction cannot underflow: the body state ends as soon as the announced length is held.
  // With 10000 announced and 8192 held, 1808 remain.
  return std::min(taille_morceau, requete_.longueur_annoncee - requete_.corps.size());
}

LecteurRequete::Etat LecteurRequete::recevoir(std::string_view octets) {
  // Body bytes are appended uncut, so the caller must pass at most a_lire() of them.
  if (etat_ == Etat::corps) return ajouter_au_corps(octets);
  if (etat_ != Etat::entete) return etat_;
  // The closing sequence may be split between two reads, so the search steps back three bytes;
  // going back to the start each time would rescan the whole block.
  const std::size_t debut_recherche = tampon_.size() < 3 ? 0 : tampon_.size() - 3;
  tampon_.append(octets);
  const std::size_t fin_entete = tampon_.find("\r\n\r\n", debut_recherche);
  if (fin_entete != std::string::npos) return terminer_entete(fin_entete);
  if (tampon_.size() > taille_max_entete) etat_ = Etat::rejetee;
  return etat_;
}

LecteurRequete::Etat LecteurRequete::fin_du_flux() {
  if (etat_ == Etat::entete) etat_ = Etat::rejetee;
  if (etat_ == Etat::corps) etat_ = Etat::complete;  // a short body is handled as it came
  return etat_;
}

LecteurRequete::Etat LecteurRequete::terminer_entete(std::size_t fin_entete) {
  auto requete = analyser_entete(std::string_view(tampon_).substr(0, fin_entete));
  if (!requete) return etat_ = Etat::rejetee;
  requete_ = std::move(*requete);
  // Bytes read past the header block already belong to the body. They are copied out before the
  // buffer is released; the parsed request owns its strings and keeps no view of it.
  const std::string reste = tampon_.substr(fin_entete + 4);
  tampon_ = std::string();
  etat_ = Etat::corps;
  // Anything beyond the announced length is dropped, and a length of 0 completes the request at
  // once.
  return ajouter_au_corps(std::string_view(reste).substr(0, requete_.longueur_annoncee));
}

// The buffer grows by doubling, never past the announced length; what it
// holds beyond the first bytes is taken from the budget before it is allocated.
LecteurRequete::Etat LecteurRequete::ajouter_au_corps(std::string_view octets) {
  std::string& corps = requete_.corps;
  const std::size_t besoin = corps.size() + octets.size();
  if (besoin > corps.capacity()) {
    const std::size_t capacite = std::min(requete_.longueur_annoncee, std::max(besoin, 2 * corps.capacity()));
    const auto hors_franchise = [](std::size_t taille) { return taille > corps_hors_budget ? taille - corps_hors_budget : 0; };
    // Only growth above the free part is charged: going from 60000 to 120000 bytes takes 120000 -
    // 65536 = 54464, and growth that stays within 65536 takes nothing.
    const std::size_t a_prendre = hors_franchise(capacite) - hors_franchise(corps.capacity());
    if (a_prendre > 0 && reservation_.a_un_budget() && !reservation_.agrandir(a_prendre)) {
      corps = std::string();
      return etat_ = Etat::trop_lourde;
    }
    corps.reserve(capacite);
  }
  corps.append(octets);
  if (corps.size() >= requete_.longueur_annoncee) etat_ = Etat::complete;
  return etat_;
}

}  // namespace veldor::lan
