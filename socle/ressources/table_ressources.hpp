// The interface's files, Brotli-compressed and compiled into the executable.
// The window and the LAN server both serve from this table.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veldor::ressources {

struct EntreeRessource {
  std::string_view chemin;  // absolute path, e.g. "/index.html"
  std::span<const unsigned char> compresse;
  std::size_t taille;  // decompressed size
};

struct Ressource {
  std::string chemin;        // the entry actually served
  std::string type_contenu;  // Content-Type
  std::string octets;        // decompressed bytes
  std::string politique_securite;  // Content-Security-Policy header; empty when none
};

// Content-Security-Policy that the window attaches to every HTML document.
extern const std::string_view politique_securite_fenetre;

// Content type chosen by the end of the path, compared in lower case.
std::string type_contenu_pour(std::string_view chemin);

class TableRessources {
 public:
  explicit TableRessources(std::span<const EntreeRessource> entrees) : entrees_(entrees) {}

  // The table generated from dist/ at build time.
  static const TableRessources& integree();

  std::span<const EntreeRessource> entrees() const { return entrees_; }
  bool contient(std::string_view chemin) const;

  // Exact lookup, decompressed; nothing when the path has no entry.
  std::optional<Ressource> lire(std::string_view chemin) const;

  // Window lookup: "/" is the entry page; a missing path falls back to
  // path + ".html", then path + "/index.html", then "/index.html". HTML
  // answers carry the window's Content-Security-Policy.
  std::optional<Ressource> resoudre_pour_fenetre(std::string_view chemin) const;

 private:
  const EntreeRessource* trouver(std::string_view chemin) const;
  std::span<const EntreeRessource> entrees_;
};

// Decompresses one Brotli buffer whose decompressed size is known.
std::optional<std::string> decompresser_brotli(std::span<const unsigned char> compresse, std::size_t taille);

}  // namespace veldor::ressources
