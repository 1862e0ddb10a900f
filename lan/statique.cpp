#include "lan/statique.hpp"

#include "lan/texte.hpp"

#include <fstream>
#include <optional>
#include <sstream>

namespace veldor::lan {

namespace {

struct Fichier {
  std::string type;
  std::string octets;
};

std::optional<std::string> lire_fichier_disque(const std::filesystem::path& chemin) {
  std::error_code erreur;
  if (!std::filesystem::is_regular_file(chemin, erreur)) return std::nullopt;
  std::ifstream flux(chemin, std::ios::binary);
  if (!flux) return std::nullopt;
  std::ostringstream contenu;
  contenu << flux.rdbuf();
  if (flux.bad()) return std::nullopt;
  return std::move(contenu).str();
}

// `relatif` has no leading "/" and no "..".
std::optional<Fichier> trouver_fichier(const std::string& relatif, const SourcesStatiques& sources) {
  if (auto ressource = sources.table->lire("/" + relatif)) {
    return Fichier{std::move(ressource->type_contenu), std::move(ressource->octets)};
  }
  if (auto octets = lire_fichier_disque(sources.dossier_secours / relatif)) {
    return Fichier{ressources::type_contenu_pour(relatif), std::move(*octets)};
  }
  return std::nullopt;
}

bool chemin_d_entree(std::string_view chemin) {
  return chemin == "/" || chemin == "/rejoindre-equipe" || chemin.starts_with("/rejoindre-equipe/");
}

std::string marquer_page_invite(std::string page) {
  constexpr std::string_view fin_entete = "</head>";
  const std::string remplacement = std::string(meta_invite) + std::string(fin_entete);
  if (page.find(fin_entete) == std::string::npos) return page + std::string(meta_invite);
  std::string marquee;
  std::size_t debut = 0;
  for (std::size_t trouve; (trouve = page.find(fin_entete, debut)) != std::string::npos;
       debut = trouve + fin_entete.size()) {
    marquee.append(page, debut, trouve - debut);
    marquee += remplacement;
  }
  marquee.append(page, debut);
  return marquee;
}

ReponseHttp page_interface(const SourcesStatiques& sources) {
  auto page = trouver_fichier("index.html", sources);
  if (!page) return reponse_texte(404, "index.html introuvable");
  return {200, "text/html; charset=utf-8", marquer_page_invite(utf8_corrige(page->octets))};
}

}  // namespace

ReponseHttp servir_statique(std::string_view chemin, const SourcesStatiques& sources) {
  if (chemin_d_entree(chemin)) return page_interface(sources);
  const std::string_view dernier_segment = chemin.substr(chemin.rfind('/') + 1);
  if (dernier_segment.find('.') == std::string_view::npos) return page_interface(sources);

  const std::string_view relatif = chemin.substr(std::min(chemin.find_first_not_of('/'), chemin.size()));
  // A NUL byte would cut the path short when it reaches the system.
  if (relatif.find("..") != std::string_view::npos || relatif.find('\0') != std::string_view::npos) {
    return reponse_texte(404, "Not Found");
  }
  auto fichier = trouver_fichier(std::string(relatif), sources);
  if (!fichier) return reponse_texte(404, "Not Found");
  return {200, std::move(fichier->type), std::move(fichier->octets)};
}

}  // namespace veldor::lan
