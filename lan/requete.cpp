#include "lan/requete.hpp"

#include "lan/texte.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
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
    requete.longueur_annoncee = lire_longueur_contenu(valeur);
  }
}

}  // namespace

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

std::size_t lire_longueur_contenu(std::string_view valeur) {
  if (valeur.starts_with('+')) valeur.remove_prefix(1);
  if (valeur.empty()) return 0;
  std::size_t longueur = 0;
  for (const char c : valeur) {
    if (c < '0' || c > '9') return 0;
    const auto chiffre = static_cast<std::size_t>(c - '0');
    if (longueur > (std::numeric_limits<std::size_t>::max() - chiffre) / 10) return 0;
    longueur = longueur * 10 + chiffre;
  }
  return std::min(longueur, taille_max_corps);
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
  for (std::size_t i = 1; i < toutes.size(); ++i) lire_entete(requete, toutes[i]);
  return requete;
}

std::optional<RequeteHttp> lire_requete(Socket& connexion) {
  std::string tampon;
  char morceau[taille_morceau];
  std::size_t fin_entete = std::string::npos;
  while (fin_entete == std::string::npos) {
    const auto lus = connexion.lire(morceau, sizeof morceau);
    if (!lus || *lus == 0) return std::nullopt;
    const std::size_t debut_recherche = tampon.size() < 3 ? 0 : tampon.size() - 3;
    tampon.append(morceau, *lus);
    fin_entete = tampon.find("\r\n\r\n", debut_recherche);
    if (fin_entete == std::string::npos && tampon.size() > taille_max_entete) return std::nullopt;
  }
  auto requete = analyser_entete(std::string_view(tampon).substr(0, fin_entete));
  if (!requete) return std::nullopt;
  std::string& corps = requete->corps;
  corps = tampon.substr(fin_entete + 4);
  while (corps.size() < requete->longueur_annoncee) {
    const auto lus = connexion.lire(morceau, sizeof morceau);
    if (!lus || *lus == 0) break;  // a short body is handled as it came
    corps.append(morceau, *lus);
  }
  corps.resize(std::min(corps.size(), requete->longueur_annoncee));
  return requete;
}

}  // namespace veldor::lan
