/*
 * Checks how native commands are dispatched and how background tasks run. The fixture registers
 * one command, "essai", whose handler counts its calls; tests reach it through executer with ready
 * arguments, or through executer_message with the raw JSON text. Either way the result holds a
 * JSON value or an error, and the exact wording of the errors is compared. The pool test stands
 * apart and proves that tasks overlap on threads other than the caller's.
 */
#include "socle/pont/pool_taches.hpp"
#include "socle/pont/repartiteur.hpp"
#include "outils_essai.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using essai::erreur_de;
using veldor::pont::DefinitionCommande;
using veldor::pont::json;
using veldor::pont::RepartiteurCommandes;
using veldor::pont::ResultatCommande;
using veldor::pont::TypeArgument;

namespace {

struct RepartiteurEssai : ::testing::Test {
  // The command has one argument of each type under test. Its handler captures the fixture to
  // reach appels, and since GoogleTest builds a new fixture for each test, the count starts at
  // zero.
  void SetUp() override {
    repartiteur.enregistrer(DefinitionCommande{
        "essai",
        {{"nom", TypeArgument::texte}, {"ouvrir", TypeArgument::booleen}, {"port", TypeArgument::port}},
        [this](const json& args) -> ResultatCommande {
          ++appels;
          // The handler reads its arguments without checking them, because the dispatcher has
          // already compared them with the declared types.
          return json(args["nom"].get<std::string>() + ":" + std::to_string(args["port"].get<int>()));
        }});
  }
  RepartiteurCommandes repartiteur;
  std::atomic<int> appels{0};
};

}  // namespace

TEST_F(RepartiteurEssai, AppelCorrectRepondUneValeur) {
  // 65535 is the highest port and must pass; 65536 is refused in the next test.
  const auto resultat = repartiteur.executer("essai", json{{"nom", "a"}, {"ouvrir", true}, {"port", 65535}});
  ASSERT_TRUE(std::holds_alternative<json>(resultat));
  EXPECT_EQ(std::get<json>(resultat), "a:65535");
  EXPECT_EQ(appels, 1);
}

// Each case departs from a correct call in one way, so the message can only come from that change.
// Nothing is converted on the way: "true" is not a boolean, "80" is not a port, and 80.5 is not
// rounded.
TEST_F(RepartiteurEssai, AppelsMalFormesRefusesAvantLeGestionnaire) {
  struct Cas {
    const char* commande;
    json arguments;
    const char* message;
  };
  // Port 0 is the lower bound of the range and counts as correct, which leaves -1 as the first
  // value refused below it.
  const json bon{{"nom", "a"}, {"ouvrir", false}, {"port", 0}};
  // Works on a copy of bon, so that one case's bad value does not reach the next.
  auto avec = [&](const char* cle, json valeur) {
    json copie = bon;
    copie[cle] = std::move(valeur);
    return copie;
  };
  json sans_port = bon;
  sans_port.erase("port");
  for (const Cas& cas : {
           Cas{"commande_inconnue", bon, "Commande native inconnue : « commande_inconnue »."},
           Cas{"essai", sans_port, "Commande « essai » : argument « port » manquant."},
           Cas{"essai", avec("nom", 12), "Commande « essai » : l'argument « nom » doit être un texte."},
           Cas{"essai", avec("ouvrir", "true"),
               "Commande « essai » : l'argument « ouvrir » doit être un booléen (true ou false)."},
           Cas{"essai", avec("port", 65536), "Commande « essai » : l'argument « port » doit être un entier de 0 à 65535."},
           Cas{"essai", avec("port", -1), "Commande « essai » : l'argument « port » doit être un entier de 0 à 65535."},
           Cas{"essai", avec("port", 80.5), "Commande « essai » : l'argument « port » doit être un entier de 0 à 65535."},
           Cas{"essai", avec("port", "80"), "Commande « essai » : l'argument « port » doit être un entier de 0 à 65535."},
           Cas{"essai", json::array(), "Commande « essai » : les arguments doivent former un objet JSON."},
       }) {
    EXPECT_EQ(erreur_de(repartiteur.executer(cas.commande, cas.arguments)), cas.message) << cas.arguments.dump();
  }
  // The handler has not run once, so refusal comes before any side effect a command could have.
  EXPECT_EQ(appels, 0);
}

TEST_F(RepartiteurEssai, MessageDeLaPage) {
  const auto resultat =
      repartiteur.executer_message(R"({"commande":"essai","args":{"nom":"é","ouvrir":true,"port":47820}})");
  ASSERT_TRUE(std::holds_alternative<json>(resultat));
  EXPECT_EQ(std::get<json>(resultat), "é:47820");
  // Text that is not JSON is answered like a message without a command name; no parsing exception
  // reaches the caller.
  EXPECT_EQ(erreur_de(repartiteur.executer_message("pas du json")), "Appel natif mal formé : nom de commande absent.");
  // This message has no "args" either, yet the unknown name is what gets reported.
  EXPECT_EQ(erreur_de(repartiteur.executer_message(R"({"commande":"inconnue"})")),
            "Commande native inconnue : « inconnue ».");
}

// An exception thrown by a handler stays inside executer and comes back as an error that names the
// command and keeps the text of what().
TEST_F(RepartiteurEssai, ExceptionDuGestionnaireDevientUneErreur) {
  repartiteur.enregistrer(DefinitionCommande{"casse", {}, [](const json&) -> ResultatCommande {
                                               throw std::runtime_error("disque plein");
                                             }});
  EXPECT_EQ(erreur_de(repartiteur.executer("casse", json::object())), "Commande « casse » interrompue : disque plein");
}

TEST(PoolTaches, LesTachesTournentHorsDuFilAppelantEtSeChevauchent) {
  std::mutex verrou;
  std::condition_variable cv;
  int arrivees = 0;
  std::set<std::thread::id> fils;
  // Declared last so that it is destroyed first: its threads are joined
  // before the variables their tasks still use go away.
  veldor::pont::PoolTaches pool(4);
  // There are as many tasks as threads. As each task holds its thread until all have arrived, a
  // fifth thread is not needed and a smaller pool could not finish.
  for (int i = 0; i < 4; ++i) {
    pool.soumettre([&] {
      std::unique_lock garde(verrou);
      fils.insert(std::this_thread::get_id());
      ++arrivees;
      cv.notify_all();
      // Each task waits for all four: this only ends if they run at the same time.
      cv.wait(garde, [&] { return arrivees == 4; });
    });
  }
  // wait_for releases the mutex while it waits, which lets the tasks enter. This lock is declared
  // after the pool and so is released before the pool is destroyed; the tasks need the mutex to
  // leave their own wait and be joined.
  std::unique_lock garde(verrou);
  ASSERT_TRUE(cv.wait_for(garde, std::chrono::seconds(10), [&] { return arrivees == 4; }));
  // No thread can have served two tasks, because the first would still be blocking it, hence four
  // distinct ids.
  EXPECT_EQ(fils.size(), 4u);
  EXPECT_FALSE(fils.contains(std::this_thread::get_id()));
}
