// Reading one HTTP request from a guest's connection, with the server's limits.
#pragma once

#include "lan/budget_memoire.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace veldor::lan {

inline constexpr std::size_t taille_max_entete = 65535;  // bytes without the empty line
inline constexpr std::size_t taille_max_corps = 4194304;
// An attachment's body may be larger (and is given more time to arrive).
inline constexpr std::string_view chemin_piece_jointe = "/api/wifi/piece-jointe";
inline constexpr std::size_t taille_max_piece = 20 * 1024 * 1024;
inline constexpr std::size_t taille_morceau = 4096;
// The first bytes of every body are bounded by the number of connections
// like header blocks; only the rest draws from the server's body budget.
inline constexpr std::size_t corps_hors_budget = 65536;

struct RequeteHttp {
  std::string methode;  // upper case
  std::string chemin;   // percent-decoded
  std::string requete;  // raw text after the first "?"
  std::string jeton;    // bearer token, possibly empty
  std::size_t longueur_annoncee = 0;
  std::string corps;
  bool grand_corps = false;  // a POST to chemin_piece_jointe
  // A length announced above such a body's cap: the body is then not read.
  std::size_t longueur_refusee = 0;
  bool accepte_gzip = false;  // an Accept-Encoding header lists gzip
  std::string etiquette_connue;  // If-None-Match as sent, empty without one
  // The Host header as sent; nothing without one, "" when there were several.
  std::optional<std::string> hote;
  // Both ends of the connection (dotted IPv4), set by the connection; empty when unknown.
  std::string adresse_client;
  std::string adresse_locale;
};

// "+" becomes a space and "%XY" the byte XY; the result is read as UTF-8.
std::string decoder_pourcent(std::string_view texte);

// Decimal digits with an optional "+"; anything else, or an overflow, gives 0;
// values above `plafond` are lowered to it.
std::size_t lire_longueur_contenu(std::string_view valeur, std::size_t plafond = taille_max_corps);

// The largest body this request may bring.
std::size_t plafond_corps(const RequeteHttp& requete);

// The first `nom=valeur` pair of a raw query with this exact name, percent-decoded.
std::string parametre_requete(std::string_view requete, std::string_view nom);

// Whether an Accept-Encoding value lists gzip without giving it q=0.
bool accepte_gzip(std::string_view valeur);

// The token of a "Bearer " (or "bearer ") value; nothing for any other scheme.
std::optional<std::string> jeton_bearer(std::string_view valeur);

// The request line and the header lines (the block before the empty line);
// nothing when the request line has fewer than two words.
std::optional<RequeteHttp> analyser_entete(std::string_view bloc);

// One request read as its bytes arrive: the header block, then the
// announced body.
class LecteurRequete {
 public:
  enum class Etat {
    entete,
    corps,
    complete,
    rejetee,     // closed early or oversized or unreadable header block: no answer
    trop_lourde  // the body budget cannot hold this body
  };

  // Without a budget, bodies are bounded only by the body cap.
  explicit LecteurRequete(std::shared_ptr<BudgetMemoire> budget = nullptr) : reservation_(std::move(budget)) {}

  // Room for the next read: one chunk, never past the announced body.
  std::size_t a_lire() const;
  Etat recevoir(std::string_view octets);
  // The peer has closed or failed: a header block is dropped, a short body
  // is handled as it came.
  Etat fin_du_flux();
  Etat etat() const { return etat_; }

  RequeteHttp& requete() { return requete_; }
  const RequeteHttp& requete() const { return requete_; }
  // What the body holds of the budget; it goes with the request to whoever handles it.
  Reservation prendre_reservation() { return std::move(reservation_); }

 private:
  Etat terminer_entete(std::size_t fin_entete);
  Etat ajouter_au_corps(std::string_view octets);

  Etat etat_ = Etat::entete;
  std::string tampon_;
  RequeteHttp requete_;
  Reservation reservation_;
};

}  // namespace veldor::lan
