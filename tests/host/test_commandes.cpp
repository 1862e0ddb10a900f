// The eight commands as the page reaches them: through the dispatcher, which
// refuses malformed calls before any of them runs.
#include "host/commandes/commandes.hpp"

#include "outils_essai.hpp"

#include <gtest/gtest.h>

#include <memory>

using essai::erreur_de;
using veldor::pont::json;
using veldor::pont::RepartiteurCommandes;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts from a fresh runtime. The
// test shares that runtime with the commands, and can look at the state behind their answers.
struct Commandes : ::testing::Test {
  void SetUp() override { veldor::commandes::enregistrer_commandes(repartiteur, runtime); }
  std::shared_ptr<veldor::lan::WifiRuntime> runtime = std::make_shared<veldor::lan::WifiRuntime>();
  RepartiteurCommandes repartiteur;
};

}  // namespace

// Each row gives a command, its arguments and the exact refusal expected. The rows cover a missing
// argument, one of the wrong type, one out of range and an unknown command. Names are
// case-sensitive: "URL" does not count as "url". Lengths 0 and 1048577 lie just outside the
// accepted 1 to 1048576.
TEST_F(Commandes, AppelsMalFormesRefusesEnNommantCommandeEtArgument) {
  const std::tuple<std::string, json, std::string> cas[] = {
      {"enregistrer_fichier_local", json{{"dossierApp", "a"}, {"nomFichier", "b"}, {"contenuBase64", ""}},
       "Commande « enregistrer_fichier_local » : argument « ouvrirApres » manquant."},
      {"enregistrer_fichier_local",
       json{{"dossierApp", "a"}, {"nomFichier", "b"}, {"contenuBase64", ""}, {"ouvrirApres", "oui"}},
       "Commande « enregistrer_fichier_local » : l'argument « ouvrirApres » doit être un booléen (true ou false)."},
      {"ouvrir_url_externe", json{{"URL", "https://wa.me/1"}},
       "Commande « ouvrir_url_externe » : argument « url » manquant."},
      {"demarrer_serveur_wifi", json{{"port", 70000}, {"snapshotJson", "{}"}},
       "Commande « demarrer_serveur_wifi » : l'argument « port » doit être un entier de 0 à 65535."},
      {"demarrer_serveur_wifi", json{{"port", 47820}},
       "Commande « demarrer_serveur_wifi » : argument « snapshotJson » manquant."},
      {"demarrer_serveur_wifi", json{{"port", 47820}, {"snapshotJson", json::object()}},
       "Commande « demarrer_serveur_wifi » : l'argument « snapshotJson » doit être un texte."},
      {"maj_snapshot_wifi", json::object(), "Commande « maj_snapshot_wifi » : argument « snapshotJson » manquant."},
      {"revoquer_session_wifi", json{{"token", 5}},
       "Commande « revoquer_session_wifi » : l'argument « token » doit être un texte."},
      {"lever_blocage_wifi", json::object(), "Commande « lever_blocage_wifi » : argument « cle » manquant."},
      {"lire_piece_wifi", json{{"id", "pj-1"}, {"debut", -1}, {"longueur", 10}},
       "Commande « lire_piece_wifi » : l'argument « debut » doit être un entier de 0 à 9007199254740991."},
      {"lire_piece_wifi", json{{"id", "pj-1"}, {"debut", 0}, {"longueur", 1.5}},
       "Commande « lire_piece_wifi » : l'argument « longueur » doit être un entier de 0 à 9007199254740991."},
      {"lire_piece_wifi", json{{"id", "pj-1"}, {"debut", "0"}, {"longueur", 10}},
       "Commande « lire_piece_wifi » : l'argument « debut » doit être un entier de 0 à 9007199254740991."},
      {"lire_piece_wifi", json{{"id", "pj-1"}, {"debut", 0}, {"longueur", 0}},
       "Commande « lire_piece_wifi » : l'argument « longueur » doit être un entier de 1 à 1048576."},
      {"lire_piece_wifi", json{{"id", "pj-1"}, {"debut", 0}, {"longueur", 1048577}},
       "Commande « lire_piece_wifi » : l'argument « longueur » doit être un entier de 1 à 1048576."},
      {"demarrer_serveur", json::object(), "Commande native inconnue : « demarrer_serveur »."},
  };
  // A call that is wrongly accepted fails here too, since erreur_de then gives "(pas d'erreur)"
  // instead of the message.
  for (const auto& [commande, arguments, message] : cas) {
    EXPECT_EQ(erreur_de(repartiteur.executer(commande, arguments)), message) << commande;
  }
  // No refused call may have left a trace: the server is not started and the revision is still the
  // initial 1.
  EXPECT_FALSE(runtime->actif);
  EXPECT_EQ(runtime->etat.revision, 1u);
}

// The calls share one runtime and their order matters: the revision is 1 until the snapshot update
// makes it 2, and the last check counts on that.
TEST_F(Commandes, CommandesDePartageRepondentDuTexteJson) {
  // Uses EXPECT because ASSERT returns without a value, which a lambda that returns one cannot do.
  // After a refusal it gives a null JSON, so the test goes on, already marked as failed.
  const auto valeur = [&](const std::string& commande, const json& arguments = json::object()) {
    const auto resultat = repartiteur.executer(commande, arguments);
    EXPECT_TRUE(std::holds_alternative<json>(resultat)) << commande << " : " << erreur_de(resultat);
    return std::holds_alternative<json>(resultat) ? std::get<json>(resultat) : json();
  };
  // The answer is a JSON string holding JSON text, not an object, so key order and spacing count
  // in these comparisons.
  EXPECT_EQ(valeur("etat_serveur_wifi"),
            R"({"actif":false,"blocages":[],"ip":"127.0.0.1","port":47820,"revision":1,"sessions":[],"url_base":""})");
  EXPECT_EQ(valeur("tirer_mutations_wifi"),
            R"({"comptes_maj":null,"invitations_maj":null,"mutations":[],"revision":1,"sessions":[]})");
  // The answer carries the revision after the update, 2.
  EXPECT_EQ(valeur("maj_snapshot_wifi", json{{"snapshotJson", R"({"app_nom":"X"})"}}), R"({"ok":true,"revision":2})");
  EXPECT_EQ(runtime->etat.app_nom, "X");
  // No session has this token, yet the command answers null rather than a refusal.
  EXPECT_TRUE(valeur("revoquer_session_wifi", json{{"token", "abc"}}).is_null());
  // Likewise, lifting a block that does not exist is an ordinary answer, with "leve" false.
  EXPECT_EQ(valeur("lever_blocage_wifi", json{{"cle", "192.168.1.20"}}), R"({"leve":false})");
  // 1048576 is the longest read allowed, one less than the length refused in the test above. A
  // piece that does not exist is reported in the value, not as a refusal.
  EXPECT_EQ(valeur("lire_piece_wifi", json{{"id", "pj-0123456789abcdef01234567"}, {"debut", 0}, {"longueur", 1048576}}),
            R"({"absente":true,"ok":false})");
  // Stopping a server that was never started is accepted.
  EXPECT_TRUE(valeur("arreter_serveur_wifi").is_null());

  // The argument is a text, so it passes the dispatcher's check; the cut-off JSON inside it is
  // refused only when the command parses it.
  const std::string invalide = erreur_de(repartiteur.executer("maj_snapshot_wifi", json{{"snapshotJson", "{\"a\":"}}));
  EXPECT_TRUE(invalide.starts_with("Snapshot JSON invalide : ")) << invalide;
  // Some detail must follow the prefix, but its wording is left open.
  EXPECT_GT(invalide.size(), std::string("Snapshot JSON invalide : ").size());
  // The invalid snapshot must not raise the revision, which stays at the 2 reached above.
  EXPECT_EQ(runtime->etat.revision, 2u);
}

// These arguments are well formed, so the refusals come from the commands themselves and reach the
// caller without the "Commande « … »" prefix of the dispatcher.
TEST_F(Commandes, FichierEtLienPassentParLeRepartiteur) {
  EXPECT_EQ(erreur_de(repartiteur.executer(
                "enregistrer_fichier_local",
                json{{"dossierApp", "a"}, {"nomFichier", "b"}, {"contenuBase64", "@@"}, {"ouvrirApres", false}})),
            "Caractère base64 invalide");
  // The host is the accepted one; http in place of https is enough for a refusal, so the test
  // opens no link.
  EXPECT_EQ(erreur_de(repartiteur.executer("ouvrir_url_externe", json{{"url", "http://wa.me/1"}})),
            "Lien refusé : seuls les liens WhatsApp (https://wa.me/) peuvent être ouverts.");
}
