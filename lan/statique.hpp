// The interface served to guests: files from the asset table (else from the
// built interface folder), and the entry page marked for guest mode.
#pragma once

#include "socle/ressources/table_ressources.hpp"
#include "lan/reponse.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace veldor::lan {

inline constexpr std::string_view meta_invite = R"(<meta name="veldor-wifi-host" content="1" />)";

struct FichierStatique {
  std::string type;
  Partage octets;
};

// Files of the asset table, decoded at their first request and kept for the
// next ones (the table never changes while the process runs).
class CacheStatique {
 public:
  std::shared_ptr<const FichierStatique> trouver(const std::string& cle) const;
  // Keeps the first file given for a key: two requests may decode it at once.
  std::shared_ptr<const FichierStatique> garder(const std::string& cle, FichierStatique fichier);

 private:
  mutable std::mutex verrou_;
  std::map<std::string, std::shared_ptr<const FichierStatique>, std::less<>> fichiers_;
};

struct SourcesStatiques {
  const ressources::TableRessources* table = &ressources::TableRessources::integree();
  // Relative to the process's working folder.
  std::filesystem::path dossier_secours = "../dist";
  // Shared by the copies of these sources, so it outlives a stop of the server.
  std::shared_ptr<CacheStatique> cache = std::make_shared<CacheStatique>();
};

ReponseHttp servir_statique(std::string_view chemin, const SourcesStatiques& sources);

}  // namespace veldor::lan
