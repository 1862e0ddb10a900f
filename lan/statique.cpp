/*
 * Answers requests for the web interface's files. Paths that look like pages get index.html with a
 * guest mark inserted, and paths whose last segment has a dot get the file itself. A file is
 * looked up in the cache, then in the resource table, then in the fallback folder; what comes from
 * the table is kept in the cache, while folder files are read again on each request. Contents
 * travel as shared pointers, so answers can use them without holding the cache's lock.
 */
#include "lan/statique.hpp"

#include "lan/texte.hpp"

#include <fstream>
#include <optional>
#include <sstream>

namespace veldor::lan {

namespace {

// Under a name no request path can have (they never hold a NUL byte).
const std::string cle_page_invite{"\0page-invite", 12};

std::optional<std::string> lire_fichier_disque(const std::filesystem::path& chemin) {
  // With an error code, a missing or unreadable path gives false where the other overload would
  // throw.
  std::error_code erreur;
  if (!std::filesystem::is_regular_file(chemin, erreur)) return std::nullopt;
  std::ifstream flux(chemin, std::ios::binary);
  if (!flux) return std::nullopt;
  std::ostringstream contenu;
  contenu << flux.rdbuf();
  // Just the source stream is checked. An empty file sets the fail bit on contenu, because nothing
  // was inserted, yet it is a valid empty result.
  if (flux.bad()) return std::nullopt;
  return std::move(contenu).str();
}

// The file of the fallback folder that `relatif` names, if it stays inside
// it. A colon or a backslash never reaches the system: on Windows a drive
// letter, a root or a UNC prefix would make the join point anywhere on the
// machine, or at another machine's share.
std::optional<std::filesystem::path> dans_le_dossier(const std::filesystem::path& dossier, std::string_view relatif) {
  if (relatif.find_first_of(":\\") != std::string_view::npos) return std::nullopt;
  const std::filesystem::path partie{std::string(relatif)};
  if (partie.has_root_name() || partie.has_root_directory()) return std::nullopt;
  const std::filesystem::path base = dossier.lexically_normal();
  const std::filesystem::path complet = (base / partie).lexically_normal();
  // The comparison works on the text of the paths alone. With base "site", "img/x.png" stays
  // "img/x.png", while "../x" normalises to "x", whose relative form starts with ".." and is
  // refused. The empty test also protects the access to the first element.
  const std::filesystem::path reste = complet.lexically_relative(base);
  if (reste.empty() || *reste.begin() == "..") return std::nullopt;
  return complet;
}

struct Trouve {
  std::shared_ptr<const FichierStatique> fichier;
  bool de_la_table = false;  // files read from the folder are read again each time
};

// `relatif` has no leading "/" and no "..".
std::optional<Trouve> trouver_fichier(const std::string& relatif, const SourcesStatiques& sources) {
  if (auto garde = sources.cache->trouver(relatif)) return Trouve{std::move(garde), true};
  // The table's names begin with a slash, whereas the cache is keyed without it.
  if (auto ressource = sources.table->lire("/" + relatif)) {
    return Trouve{sources.cache->garder(relatif, {std::move(ressource->type_contenu), partager(std::move(ressource->octets))}),
                  true};
  }
  const auto chemin = dans_le_dossier(sources.dossier_secours, relatif);
  if (!chemin) return std::nullopt;
  if (auto octets = lire_fichier_disque(*chemin)) {
    return Trouve{std::make_shared<const FichierStatique>(
                      FichierStatique{ressources::type_contenu_pour(relatif), partager(std::move(*octets))}),
                  false};
  }
  return std::nullopt;
}

bool chemin_d_entree(std::string_view chemin) {
  return chemin == "/" || chemin == "/rejoindre-equipe" || chemin.starts_with("/rejoindre-equipe/");
}

// Puts the mark before each closing head tag, or at the end of the page when there is none.
std::string marquer_page_invite(std::string page) {
  constexpr std::string_view fin_entete = "</head>";
  const std::string remplacement = std::string(meta_invite) + std::string(fin_entete);
  if (page.find(fin_entete) == std::string::npos) return page + std::string(meta_invite);
  std::string marquee;
  std::size_t debut = 0;
  // Copies the text between two matches and resumes after the tag, which has 7 characters: after a
  // match at 10, the search goes on from 17. Searching the original page keeps inserted text from
  // being matched.
  for (std::size_t trouve; (trouve = page.find(fin_entete, debut)) != std::string::npos;
       debut = trouve + fin_entete.size()) {
    marquee.append(page, debut, trouve - debut);
    marquee += remplacement;
  }
  marquee.append(page, debut);
  return marquee;
}

ReponseHttp reponse_fichier(const FichierStatique& fichier) { return reponse_partagee(fichier.type, fichier.octets); }

ReponseHttp page_interface(const SourcesStatiques& sources) {
  if (auto marquee = sources.cache->trouver(cle_page_invite)) return reponse_fichier(*marquee);
  auto page = trouver_fichier("index.html", sources);
  if (!page) return reponse_texte(404, "index.html introuvable");
  FichierStatique marquee{"text/html; charset=utf-8",
                          partager(marquer_page_invite(utf8_corrige(page->fichier->octets->octets())))};
  // A page read from the folder is marked again each time, so that an edit to it shows on the next
  // request.
  if (!page->de_la_table) return reponse_fichier(marquee);
  return reponse_fichier(*sources.cache->garder(cle_page_invite, std::move(marquee)));
}

}  // namespace

ReponseHttp servir_statique(std::string_view chemin, const SourcesStatiques& sources) {
  if (chemin_d_entree(chemin)) return page_interface(sources);
  // A path such as "/equipe/12" has no dot in its last segment and gets the interface, while
  // "/app.js" goes on to the file lookup. Without any slash, rfind gives npos, and adding 1 wraps
  // to 0, which takes the whole path.
  const std::string_view dernier_segment = chemin.substr(chemin.rfind('/') + 1);
  if (dernier_segment.find('.') == std::string_view::npos) return page_interface(sources);

  // Strips all leading slashes, so "//app.js" is looked up as "app.js".
  const std::string_view relatif = chemin.substr(std::min(chemin.find_first_not_of('/'), chemin.size()));
  // A NUL byte would cut the path short when it reaches the system.
  if (relatif.find("..") != std::string_view::npos || relatif.find('\0') != std::string_view::npos) {
    return reponse_texte(404, "Not Found");
  }
  auto trouve = trouver_fichier(std::string(relatif), sources);
  if (!trouve) return reponse_texte(404, "Not Found");
  return reponse_fichier(*trouve->fichier);
}

// The shared pointer is copied under the lock, so the file stays alive for the caller after the
// lock is released.
std::shared_ptr<const FichierStatique> CacheStatique::trouver(const std::string& cle) const {
  std::lock_guard verrou(verrou_);
  const auto trouve = fichiers_.find(cle);
  return trouve == fichiers_.end() ? nullptr : trouve->second;
}

std::shared_ptr<const FichierStatique> CacheStatique::garder(const std::string& cle, FichierStatique fichier) {
  std::lock_guard verrou(verrou_);
  // If two threads load the same file at once, the first entry stays and the second caller
  // receives it too, so its own copy is dropped.
  return fichiers_.try_emplace(cle, std::make_shared<const FichierStatique>(std::move(fichier))).first->second;
}

}  // namespace veldor::lan
