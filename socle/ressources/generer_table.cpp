// Build-time tool: compresses every file of the built interface with Brotli
// and writes a C++ source holding the asset table.
// Usage: generer_table_ressources <dist folder> <output .cpp>
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string lire_fichier(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::ostringstream tampon;
  tampon << flux.rdbuf();
  if (!flux.good() && !flux.eof()) throw std::runtime_error("lecture impossible : " + chemin.string());
  return tampon.str();
}

std::string compresser(const std::string& octets) {
  std::size_t taille = BrotliEncoderMaxCompressedSize(octets.size());
  if (taille == 0) taille = octets.size() + 1024;
  std::string sortie(taille, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, octets.size(),
                             reinterpret_cast<const std::uint8_t*>(octets.data()), &taille,
                             reinterpret_cast<std::uint8_t*>(sortie.data()))) {
    throw std::runtime_error("compression Brotli impossible");
  }
  sortie.resize(taille);
  return sortie;
}

// Paths are written as C++ string literals: escape everything outside printable ASCII.
std::string litteral(const std::string& texte) {
  std::string sortie = "\"";
  for (unsigned char c : texte) {
    if (c == '"' || c == '\\') {
      sortie += '\\';
      sortie += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      sortie += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\%03o", c);
      sortie += code;
    }
  }
  return sortie + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage : generer_table_ressources <dossier dist> <fichier .cpp>\n";
    return 2;
  }
  try {
    const fs::path racine = argv[1];
    std::vector<fs::path> fichiers;
    for (const auto& entree : fs::recursive_directory_iterator(racine)) {
      if (entree.is_regular_file()) fichiers.push_back(entree.path());
    }
    std::sort(fichiers.begin(), fichiers.end());

    std::ostringstream code;
    code << "// Generated at build time from the built interface. Do not edit.\n"
            "#include \"socle/ressources/table_ressources.hpp\"\n\n"
            "namespace veldor::ressources {\nnamespace {\n";
    std::vector<std::string> lignes_table;
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
      const std::string octets = lire_fichier(fichiers[i]);
      const std::string compresse = compresser(octets);
      code << "const unsigned char donnees_" << i << "[] = {";
      for (std::size_t j = 0; j < compresse.size(); ++j) {
        if (j % 24 == 0) code << "\n";
        code << static_cast<unsigned>(static_cast<unsigned char>(compresse[j])) << ',';
      }
      code << "};\n";
      const std::string chemin = std::string("/").append(fs::relative(fichiers[i], racine).generic_string());
      lignes_table.push_back("  {" + litteral(chemin) + ", {donnees_" + std::to_string(i) + ", " +
                             std::to_string(compresse.size()) + "}, " + std::to_string(octets.size()) + "},\n");
    }
    code << "const EntreeRessource table_entrees[] = {\n";
    for (const auto& ligne : lignes_table) code << ligne;
    code << "};\n}  // namespace\n\n"
            "const TableRessources& TableRessources::integree() {\n"
            "  static const TableRessources table{std::span<const EntreeRessource>(table_entrees)};\n"
            "  return table;\n}\n\n}  // namespace veldor::ressources\n";

    const fs::path sortie = argv[2];
    const fs::path temporaire = sortie.string() + ".tmp";
    {
      std::ofstream flux(temporaire, std::ios::binary | std::ios::trunc);
      flux << code.str();
      if (!flux) throw std::runtime_error("écriture impossible : " + temporaire.string());
    }
    fs::rename(temporaire, sortie);
  } catch (const std::exception& e) {
    std::cerr << "generer_table_ressources : " << e.what() << "\n";
    return 1;
  }
  return 0;
}
