/*
 * Serves the embedded files by path. `trouver` searches the entries one after another for the
 * exact path, and `lire` decompresses the entry found and adds its content type.
 * `resoudre_pour_fenetre` picks among fallback paths before calling `lire`, then attaches the
 * security policy to HTML. The table only views its entries, so the array given to the constructor
 * must outlive it.
 */
#include "socle/ressources/table_ressources.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace veldor::ressources {

// Scripts only from the bundle's own files: no inline script, no eval, so
// that injected markup could never run and reach the bridge. Workers may
// start from a blob, which only the bundle's running code can make.
const std::string_view politique_securite_fenetre =
    "default-src 'self' data: blob:; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self' veldor://app http://127.0.0.1:* "
    "http://localhost:*; worker-src 'self' blob:; object-src 'none'; base-uri 'none'";

namespace {

bool finit_par(const std::string& texte, std::string_view fin) {
  // The size is tested first, so that the subtraction cannot wrap around.
  return texte.size() >= fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
}

}  // namespace

std::string type_contenu_pour(std::string_view chemin) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"},
      {".mjs", "application/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".json", "application/json; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".ico", "image/x-icon"},
  }};
  // No ending in the list is shorter than three characters, so a shorter path cannot match.
  if (chemin.size() < 3) return "application/octet-stream";
  std::string minuscule(chemin);
  // "/Logo.PNG" becomes "/logo.png" and matches ".png". The unsigned char matters: `tolower` is
  // undefined for negative values other than EOF.
  std::transform(minuscule.begin(), minuscule.end(), minuscule.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [fin, type] : types) {
    if (finit_par(minuscule, fin)) return std::string(type);
  }
  return "application/octet-stream";
}

std::optional<std::string> decompresser_brotli(std::span<const unsigned char> compresse, std::size_t taille) {
  std::string sortie(taille, '\0');
  // Going in, this is the room available; coming out, the number of bytes written. A result
  // shorter than the recorded size counts as a failure, otherwise it would be returned padded with
  // zeros.
  std::size_t taille_decodee = taille;
  const auto resultat = BrotliDecoderDecompress(compresse.size(), compresse.data(), &taille_decodee,
                                                reinterpret_cast<std::uint8_t*>(sortie.data()));
  if (resultat != BROTLI_DECODER_RESULT_SUCCESS || taille_decodee != taille) return std::nullopt;
  return sortie;
}

const EntreeRessource* TableRessources::trouver(std::string_view chemin) const {
  const auto it = std::find_if(entrees_.begin(), entrees_.end(),
                               [&](const EntreeRessource& e) { return e.chemin == chemin; });
  return it == entrees_.end() ? nullptr : &*it;
}

bool TableRessources::contient(std::string_view chemin) const { return trouver(chemin) != nullptr; }

std::optional<Ressource> TableRessources::lire(std::string_view chemin) const {
  const EntreeRessource* entree = trouver(chemin);
  if (entree == nullptr) return std::nullopt;
  auto octets = decompresser_brotli(entree->compresse, entree->taille);
  if (!octets) return std::nullopt;
  return Ressource{std::string(chemin), type_contenu_pour(chemin), std::move(*octets), {}};
}

std::optional<Ressource> TableRessources::resoudre_pour_fenetre(std::string_view chemin) const {
  const std::string demande = chemin == "/" ? std::string("/index.html") : std::string(chemin);
  const std::string dossier = demande.ends_with('/') ? demande : demande + "/";
  std::optional<Ressource> ressource;
  // "/aide" tries "/aide", "/aide.html", "/aide/index.html", then "/index.html". For "/aide/",
  // `dossier` adds no second slash, so the third candidate is the same.
  for (const std::string& candidat : {demande, demande + ".html", dossier + "index.html", std::string("/index.html")}) {
    if (contient(candidat)) {
      // The first candidate present is final: if it fails to decompress, the answer is empty and
      // no later fallback is tried.
      ressource = lire(candidat);
      break;
    }
  }
  // Decided by the entry served, not the path requested, so a fallback to "/index.html" carries
  // the policy too.
  if (ressource && ressource->type_contenu.starts_with("text/html")) {
    ressource->politique_securite = politique_securite_fenetre;
  }
  return ressource;
}

}  // namespace veldor::ressources
