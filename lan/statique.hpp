// The interface served to guests: files from the asset table (else from the
// built interface folder), and the entry page marked for guest mode.
#pragma once

#include "host/ressources/table_ressources.hpp"
#include "lan/reponse.hpp"

#include <filesystem>
#include <string_view>

namespace veldor::lan {

inline constexpr std::string_view meta_invite = R"(<meta name="veldor-wifi-host" content="1" />)";

struct SourcesStatiques {
  const ressources::TableRessources* table = &ressources::TableRessources::integree();
  // Relative to the process's working folder.
  std::filesystem::path dossier_secours = "../dist";
};

ReponseHttp servir_statique(std::string_view chemin, const SourcesStatiques& sources);

}  // namespace veldor::lan
