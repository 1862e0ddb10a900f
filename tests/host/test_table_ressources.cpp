/*
 * Checks the table of interface files built into the program: its content against the dist folder,
 * the order in which a requested path is resolved, the content types, and the entry page with its
 * security policy. Tests on the real content use TableRessources::integree(), while those on
 * lookup order use a small table compressed on the spot, where each file's text tells which entry
 * was served. The lookup has two forms: lire takes an exact path, and resoudre_pour_fenetre tries
 * other forms and falls back to the entry page.
 */
#include "socle/ressources/table_ressources.hpp"
#include "outils_essai.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using veldor::ressources::EntreeRessource;
using veldor::ressources::TableRessources;

namespace {

// A small table built in the test, to check the lookup order on chosen paths.
class PetiteTable {
 public:
  // Works in two passes: the entries are built once the paths and compressed data are complete, so
  // the vectors no longer grow and move their elements while entries are made from them.
  explicit PetiteTable(std::initializer_list<std::pair<std::string, std::string>> fichiers) {
    for (const auto& [chemin, contenu] : fichiers) {
      chemins_.push_back(chemin);
      std::vector<unsigned char> sortie(BrotliEncoderMaxCompressedSize(contenu.size()) + 16);
      std::size_t taille = sortie.size();
      // The buffer has brotli's worst-case size plus a margin. taille goes in as the room
      // available and comes out as the number of bytes written, to which the buffer is then cut.
      BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, contenu.size(),
                            reinterpret_cast<const std::uint8_t*>(contenu.data()), &taille, sortie.data());
      sortie.resize(taille);
      donnees_.push_back(std::move(sortie));
      // The size kept is that of the original text, not of the compressed bytes.
      tailles_.push_back(contenu.size());
    }
    for (std::size_t i = 0; i < chemins_.size(); ++i) {
      entrees_.push_back(EntreeRessource{chemins_[i], donnees_[i], tailles_[i]});
    }
  }
  TableRessources table() const { return TableRessources(entrees_); }

 private:
  std::vector<std::string> chemins_;
  std::vector<std::vector<unsigned char>> donnees_;
  std::vector<std::size_t> tailles_;
  std::vector<EntreeRessource> entrees_;
};

}  // namespace

TEST(TableRessources, ChaqueFichierDeDistEstRestitueOctetPourOctet) {
  const fs::path dist = VELDOR_DIST_TEST;
  const auto& table = TableRessources::integree();
  std::set<std::string> attendus;
  for (const auto& entree : fs::recursive_directory_iterator(dist)) {
    if (!entree.is_regular_file()) continue;
    // generic_string uses forward slashes on Windows too, so the file icones/menu.svg under dist
    // gives "/icones/menu.svg", the form of the table's keys.
    const std::string chemin = std::string("/").append(fs::relative(entree.path(), dist).generic_string());
    attendus.insert(chemin);
    const auto ressource = table.lire(chemin);
    ASSERT_TRUE(ressource.has_value()) << chemin;
    // lire gives back the decompressed bytes, compared here with the file on disk, so a wrong size
    // or a damaged stream shows up.
    EXPECT_EQ(ressource->octets, essai::lire_fichier(entree.path())) << chemin;
  }
  // The loop above proves that each file on disk is in the table; comparing the two sets proves
  // the reverse, that the table has no entry left from a file since removed.
  std::set<std::string> presents;
  for (const auto& entree : table.entrees()) presents.insert(std::string(entree.chemin));
  EXPECT_EQ(presents, attendus);
  // The files the interface relies on are all there.
  for (const char* chemin : {"/index.html", "/favicon.svg", "/icones/menu.svg", "/medias/logos/logo-orvanel-hdr.svg",
                             "/medias/logos/logo-orvanel-256.png", "/medias/logos/logo-orvanel-512.png",
                             "/medias/logos/logo-orvanel-1024.png"}) {
    EXPECT_TRUE(table.contient(chemin)) << chemin;
  }
}

// The exact path comes first, then the path with ".html", then the folder's index.html, and last
// the root "/index.html". So "/docs" serves the file of that name, "/docs/" serves
// "/docs/index.html", and "/aide" reaches "/aide.html" at the second step.
TEST(TableRessources, OrdreDeRechercheDeLaFenetre) {
  const PetiteTable petite({{"/index.html", "accueil"},
                            {"/aide.html", "aide"},
                            {"/docs/index.html", "docs"},
                            {"/docs", "fichier docs"},
                            {"/app.js", "js"}});
  const auto table = petite.table();
  struct Cas {
    const char* demande;
    const char* servi;
    const char* contenu;
  };
  for (const Cas& cas : {Cas{"/", "/index.html", "accueil"}, Cas{"/app.js", "/app.js", "js"},
                         Cas{"/aide", "/aide.html", "aide"}, Cas{"/docs", "/docs", "fichier docs"},
                         Cas{"/docs/", "/docs/index.html", "docs"}, Cas{"/manquant.js", "/index.html", "accueil"},
                         Cas{"/un/chemin/profond", "/index.html", "accueil"}}) {
    const auto ressource = table.resoudre_pour_fenetre(cas.demande);
    ASSERT_TRUE(ressource.has_value()) << cas.demande;
    // The resource carries the path of the entry served, not the one requested; for "/manquant.js"
    // it is "/index.html".
    EXPECT_EQ(ressource->chemin, cas.servi) << cas.demande;
    EXPECT_EQ(ressource->octets, cas.contenu) << cas.demande;
  }
  // The ".html" form wins over the folder form.
  const PetiteTable deux({{"/index.html", "i"}, {"/x.html", "page"}, {"/x/index.html", "dossier"}});
  EXPECT_EQ(deux.table().resoudre_pour_fenetre("/x")->octets, "page");
  // Without "/index.html" there is nothing to fall back on, and the result is empty. The temporary
  // table lives until the end of the full expression, so the lookup is over before its data goes
  // away.
  EXPECT_FALSE(PetiteTable({{"/a.js", "a"}}).table().resoudre_pour_fenetre("/b").has_value());
}

// The extension is compared without regard to case, as "/x.MJS" and "/LOGO.PNG" show. "js" has no
// dot and so no extension, and like an unknown extension it gets the generic binary type.
TEST(TableRessources, TypesDeContenu) {
  using veldor::ressources::type_contenu_pour;
  const std::vector<std::pair<const char*, const char*>> cas{
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-abc.js", "application/javascript; charset=utf-8"},
      {"/x.MJS", "application/javascript; charset=utf-8"},
      {"/assets/index.css", "text/css; charset=utf-8"},
      {"/icones/menu.svg", "image/svg+xml"},
      {"/LOGO.PNG", "image/png"},
      {"/a.jpg", "image/jpeg"},
      {"/a.jpeg", "image/jpeg"},
      {"/m.json", "application/json; charset=utf-8"},
      {"/f.woff2", "font/woff2"},
      {"/favicon.ico", "image/x-icon"},
      {"/donnees.bin", "application/octet-stream"},
      {"/sans-extension", "application/octet-stream"},
      {"js", "application/octet-stream"},
  };
  for (const auto& [chemin, type] : cas) EXPECT_EQ(type_contenu_pour(chemin), type) << chemin;
}

TEST(TableRessources, PageEntreeConformeEtPolitiqueDeLaFenetre) {
  const auto page = TableRessources::integree().resoudre_pour_fenetre("/");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->type_contenu, "text/html; charset=utf-8");
  const std::string& html = page->octets;
  EXPECT_NE(html.find("<html lang=\"fr\" data-theme=\"clair\">"), std::string::npos);
  // Head elements in their fixed order.
  std::size_t position = 0;
  // Each search starts where the previous element was found, so an element that is present but
  // placed too early gives npos just like a missing one.
  for (const char* element : {"<meta charset=\"UTF-8\"", "http-equiv=\"Content-Security-Policy\"", "name=\"viewport\"",
                              "name=\"theme-color\" content=\"#1D3F91\"", "name=\"description\"",
                              "<link rel=\"icon\" type=\"image/svg+xml\" href=\"./favicon.svg\"",
                              "<title>VELDOR Orvanel Pro — Application hors ligne VELDOR</title>",
                              "<script type=\"module\" crossorigin src=\"./assets/", "<link rel=\"stylesheet\" crossorigin href=\"./assets/"}) {
    const auto trouve = html.find(element, position);
    ASSERT_NE(trouve, std::string::npos) << element;
    position = trouve;
  }
  // If the page had no "<body>", find would give npos and substr would throw, which GoogleTest
  // reports as a failure.
  const auto corps = html.substr(html.find("<body>"));
  EXPECT_NE(corps.find("<div id=\"root\"></div>"), std::string::npos);
  // The body holds no script at all; the module loaded in the head fills the root element.
  EXPECT_EQ(corps.find("<script"), std::string::npos);

  const std::string politique(veldor::ressources::politique_securite_fenetre);
  // The policy belongs to the page served, not to the address: "/chemin/inconnu" falls back to the
  // entry page and gets it too, while the icon has an empty one.
  EXPECT_EQ(page->politique_securite, politique);
  EXPECT_EQ(TableRessources::integree().resoudre_pour_fenetre("/chemin/inconnu")->politique_securite, politique);
  EXPECT_TRUE(TableRessources::integree().resoudre_pour_fenetre("/icones/menu.svg")->politique_securite.empty());
  // The comparison stops after connect-src 'self', as the origins that follow are looked for one
  // by one below.
  EXPECT_TRUE(politique.starts_with("default-src 'self' data: blob:; script-src 'self'; style-src 'self' 'unsafe-inline'; "
                                    "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self' "));
  // Neither the window's header nor the page's own policy lets a script run inline or through eval.
  for (const std::string& texte : {politique, html.substr(0, html.find("<body>"))}) {
    EXPECT_EQ(texte.find("unsafe-eval"), std::string::npos);
    // The semicolon matters: right after 'self' it shows that the script-src directive allows
    // nothing else. Searching for 'unsafe-inline' would not do, since style-src has it.
    EXPECT_NE(texte.find("script-src 'self';"), std::string::npos);
  }
  // The page may talk to servers on this machine at whatever port they got, hence the "*" in place
  // of a port number.
  for (const char* origine : {"http://127.0.0.1:*", "http://localhost:*", "veldor://app"}) {
    EXPECT_NE(politique.find(origine), std::string::npos) << origine;
  }
}
