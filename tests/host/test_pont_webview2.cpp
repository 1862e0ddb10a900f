// The Windows window's logic that needs no COM: which asset a request asks
// for, which senders may reach the commands, and the bridge's answers.
#include "socle/plateforme/pont_webview2.hpp"

#include "socle/pont/repartiteur.hpp"
#include "socle/ressources/table_ressources.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using veldor::plateforme::chemin_ressource;
using veldor::plateforme::depuis_origine;
using veldor::plateforme::entetes_reponse;
using veldor::plateforme::numero_appel;
using veldor::plateforme::origine_de;
using veldor::plateforme::reponse_appel;
using veldor::pont::DefinitionCommande;
using veldor::pont::ErreurCommande;
using veldor::pont::json;
using veldor::pont::RepartiteurCommandes;
using veldor::pont::ResultatCommande;
using veldor::pont::TypeArgument;

namespace {

// The origin carries no trailing slash, in the form origine_de returns for the start address, and
// it is the second argument of both depuis_origine and chemin_ressource in the tests below.
constexpr const char* origine = "veldor://app";

struct CasOrigine {
  const char* adresse;
  bool acceptee;
};

// An empty chemin means the address belongs to another origin, which is a different answer from
// "/", the root page of the application.
struct CasChemin {
  const char* adresse;
  std::optional<std::string> chemin;
};

// An empty numero stands for a message that cannot be matched to a call, whether its id is absent,
// of the wrong type, or out of reach because the text is not a JSON object.
struct CasNumero {
  const char* message;
  std::optional<std::int64_t> numero;
};

}  // namespace

TEST(PontWebView2, OrigineDeLAdresseDeDepart) {
  EXPECT_EQ(origine_de("veldor://app/index.html"), "veldor://app");
  EXPECT_EQ(origine_de("veldor://app"), "veldor://app");
  EXPECT_EQ(origine_de("http://localhost:5173/"), "http://localhost:5173");
}

TEST(PontWebView2, SeulesLesPagesDeLApplicationSontAcceptees) {
  const CasOrigine cas[] = {
      {"veldor://app/index.html", true},
      {"veldor://app/", true},
      {"veldor://app", true},
      {"veldor://app?x=1", true},
      {"veldor://app#ancre", true},
      {"veldor://app.autre/index.html", false},
      {"veldor://app@autre/index.html", false},
      {"veldor://app:8080/index.html", false},
      {"veldor://application/index.html", false},
      {"veldor://ap/index.html", false},
      {"https://app.veldor/index.html", false},
      {"http://localhost:5173/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cas) EXPECT_EQ(depuis_origine(c.adresse, origine), c.acceptee) << c.adresse;
}

// The path is what follows the origin, cut at the first "?" or "#" and then percent-decoded, with
// "/" when nothing is left. "%C3%A9" becomes the two bytes C3 A9, which are "é" in UTF-8. A "%"
// without two hexadecimal digits after it stays as written, so "/taux-100%" and "/%zz%4" come out
// unchanged instead of being refused.
TEST(PontWebView2, CheminDeLaRessourceDemandee) {
  const CasChemin cas[] = {
      {"veldor://app/", "/"},
      {"veldor://app", "/"},
      {"veldor://app?v=2", "/"},
      {"veldor://app/index.html", "/index.html"},
      {"veldor://app/assets/index-4f2a.js?v=1", "/assets/index-4f2a.js"},
      {"veldor://app/medias/logos/logo%20orvanel.png#haut", "/medias/logos/logo orvanel.png"},
      {"veldor://app/%C3%A9l%C3%A8ve", "/\xC3\xA9l\xC3\xA8ve"},
      {"veldor://app/taux-100%", "/taux-100%"},
      {"veldor://app/%zz%4", "/%zz%4"},
      {"veldor://app/partage/rejoindre-equipe", "/partage/rejoindre-equipe"},
      {"veldor://app.autre/index.html", std::nullopt},
      {"https://app.veldor/index.html", std::nullopt},
      {"http://localhost:5173/index.html", std::nullopt},
  };
  // Comparing the optionals checks both that a path is present and what it holds, so a foreign
  // address answered with "/" would fail here.
  for (const auto& c : cas) EXPECT_EQ(chemin_ressource(c.adresse, origine), c.chemin) << c.adresse;
}

TEST(PontWebView2, PageDEntreeAvecPolitiqueDeSecurite) {
  const auto& table = veldor::ressources::TableRessources::integree();
  // The third address matches no resource and still gets the entry page, because the interface
  // handles its own routes and a reload on one of them must open the application.
  for (const char* adresse : {"veldor://app/", "veldor://app/index.html", "veldor://app/une/route/inconnue"}) {
    const auto chemin = chemin_ressource(adresse, origine);
    // The assertion stops the test here because the next line dereferences the optional.
    ASSERT_TRUE(chemin) << adresse;
    const auto ressource = table.resoudre_pour_fenetre(*chemin);
    ASSERT_TRUE(ressource) << adresse;
    EXPECT_EQ(ressource->chemin, "/index.html") << adresse;
    // The headers are joined by "\r\n" with none after the last one. The exact comparison would
    // catch a missing separator as well as an extra header.
    EXPECT_EQ(entetes_reponse(*ressource), "Content-Type: text/html; charset=utf-8\r\nContent-Security-Policy: " +
                                               std::string(veldor::ressources::politique_securite_fenetre));
  }
}

TEST(PontWebView2, AutresRessourcesSansPolitiqueDeSecurite) {
  const auto& table = veldor::ressources::TableRessources::integree();
  // The "?v=3" is dropped by chemin_ressource before the lookup. Left in place, it would match no
  // entry and the window would fall back to the entry page.
  const auto ressource = table.resoudre_pour_fenetre(*chemin_ressource("veldor://app/favicon.svg?v=3", origine));
  ASSERT_TRUE(ressource);
  EXPECT_EQ(ressource->chemin, "/favicon.svg");
  // The policy goes with the HTML page, so for an image the header text is the content type alone,
  // with no empty policy line after it.
  EXPECT_EQ(entetes_reponse(*ressource), "Content-Type: image/svg+xml");
  EXPECT_FALSE(ressource->octets.empty());
}

// 9007199254740991 is 2^53 - 1, the largest integer up to which a JavaScript number is exact, and
// it must come through without rounding. The string "7" and the fraction 1.5 give no number, since
// converting them could send an answer under an id the page did not use.
TEST(PontWebView2, NumeroDeLAppel) {
  const CasNumero cas[] = {
      {R"({"id":7,"commande":"etat_serveur_wifi","args":{}})", 7},
      {R"({"id":9007199254740991,"commande":"x"})", 9007199254740991},
      {R"({"commande":"etat_serveur_wifi"})", std::nullopt},
      {R"({"id":"7","commande":"x"})", std::nullopt},
      {R"({"id":1.5,"commande":"x"})", std::nullopt},
      {R"([7])", std::nullopt},
      {"pas du JSON", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(numero_appel(c.message), c.numero) << c.message;
}

TEST(PontWebView2, ReponsesDeValeurEtDErreur) {
  const json texte = json::parse(reponse_appel(3, json("C:\\Users\\Élève\\Documents\\a.pdf")));
  // The answers are compared as parsed JSON, so the order of the keys does not matter but a
  // missing or additional key fails. The parentheses keep the macro from splitting the braces at
  // their commas.
  EXPECT_EQ(texte, (json{{"id", 3}, {"ok", true}, {"valeur", "C:\\Users\\Élève\\Documents\\a.pdf"}}));

  // A command that returns nothing still answers with a "valeur" key set to null, so the page
  // finds the same shape as for any other success.
  const json nul = json::parse(reponse_appel(4, json(nullptr)));
  EXPECT_EQ(nul, (json{{"id", 4}, {"ok", true}, {"valeur", nullptr}}));

  // An error sets "ok" to false and replaces "valeur" with "erreur"; the two keys do not appear
  // together.
  const json erreur = json::parse(reponse_appel(5, ErreurCommande{"Caractère base64 invalide"}));
  EXPECT_EQ(erreur, (json{{"id", 5}, {"ok", false}, {"erreur", "Caractère base64 invalide"}}));

  // A system message that is not valid UTF-8 must not break the answer.
  const json abime = json::parse(reponse_appel(6, ErreurCommande{"Écriture fichier impossible : \xE9t\xE9"}));
  // Parsing the answer already proves that it is valid JSON. Only the readable start of the
  // message is compared, which leaves open how the bytes E9, not valid UTF-8 at these places, are
  // replaced.
  EXPECT_EQ(abime["id"], 6);
  EXPECT_TRUE(abime["erreur"].get<std::string>().starts_with("Écriture fichier impossible : "));
}

TEST(PontWebView2, MessageDeLaPageJusquAuRepartiteur) {
  RepartiteurCommandes repartiteur;
  repartiteur.enregistrer(DefinitionCommande{
      "renvoyer", {{"texte", TypeArgument::texte}}, [](const json& args) -> ResultatCommande {
        return json("reçu : " + args["texte"].get<std::string>());
      }});
  // This follows a message along the whole path: the number is read from the raw text, the
  // dispatcher runs the same text, and the result is wrapped with the number. EXPECT is used
  // because ASSERT cannot return from a lambda that yields a value; -1 then fills in for a missing
  // number.
  const auto repondre = [&](const std::string& message) {
    const auto numero = numero_appel(message);
    EXPECT_TRUE(numero) << message;
    return json::parse(reponse_appel(numero.value_or(-1), repartiteur.executer_message(message)));
  };
  // The call number travels beside the command and is not one of its arguments.
  EXPECT_EQ(repondre(R"({"id":1,"commande":"renvoyer","args":{"texte":"é"}})"),
            (json{{"id", 1}, {"ok", true}, {"valeur", "reçu : é"}}));
  // A refused command is still answered under its number, and the error must name the command so
  // that the page can tell which call failed.
  const json inconnue = repondre(R"({"id":2,"commande":"inconnue","args":{}})");
  EXPECT_EQ(inconnue["ok"], false);
  EXPECT_NE(inconnue["erreur"].get<std::string>().find("inconnue"), std::string::npos) << inconnue;
  // The number 12 is not turned into text: the declared type decides, and the error must name the
  // argument "texte".
  const json mal_typee = repondre(R"({"id":3,"commande":"renvoyer","args":{"texte":12}})");
  EXPECT_EQ(mal_typee["ok"], false);
  EXPECT_NE(mal_typee["erreur"].get<std::string>().find("texte"), std::string::npos) << mal_typee;
}
