// What the LAN tests share: a raw HTTP client on 127.0.0.1, temporary data
// folders, and a server started with a clock the test moves by hand.
#pragma once

#include "../commun/client_tcp.hpp"
#include "socle/pont/repartiteur.hpp"
#include "lan/statique.hpp"
#include "lan/wifi_runtime.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace essai {

namespace lan = veldor::lan;

using json = nlohmann::json;

struct ReponseLue {
  std::string brute;  // every byte received before the server closed
  int code = 0;
  std::map<std::string, std::string> entetes;  // names in lower case
  std::string corps;
  json corps_json() const;
};

// Sends `octets` to 127.0.0.1:port, then reads until the server closes.
ReponseLue envoyer_brut(std::uint16_t port, const std::string& octets);

// One request with Content-Length (and a Bearer token when given).
ReponseLue requete(std::uint16_t port, const std::string& methode, const std::string& cible,
                   const std::string& corps = "", const std::string& jeton = "");

// A fresh empty folder under the system's temporary folder, its name with
// accented letters, removed at destruction.
class DossierTemporaire {
 public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path racine_;
  std::filesystem::path chemin_;
};

std::string lire_fichier(const std::filesystem::path& chemin);
void ecrire_fichier(const std::filesystem::path& chemin, const std::string& contenu);

// Every test runs with LOCALAPPDATA pointing at a fresh temporary folder, so
// state files never leak from one test to the next nor touch the user's.
std::filesystem::path donnees_locales();
std::filesystem::path fichier_etat(const std::string& dossier_paquet);

inline constexpr std::int64_t instant_depart = 1'772'352'309'042;  // 2026-03-01T08:05:09.042Z

// A sharing runtime whose clock the test sets, started on a free port of
// loopback; stopped (and its listener gone) at destruction.
class ServeurEssai {
 public:
  explicit ServeurEssai(const json& snapshot, lan::SourcesStatiques sources = {},
                        std::shared_ptr<std::atomic<std::int64_t>> horloge = nullptr,
                        lan::LimitesServeur limites = {});
  ~ServeurEssai();

  std::uint16_t port() const { return port_; }
  lan::WifiRuntime& runtime() { return *runtime_; }
  const std::shared_ptr<lan::WifiRuntime>& partage() const { return runtime_; }
  void avancer(std::int64_t ms) { *horloge_ += ms; }
  std::int64_t maintenant() const { return horloge_->load(); }

  ReponseLue get(const std::string& cible, const std::string& jeton = "") const;
  ReponseLue post(const std::string& cible, const json& corps, const std::string& jeton = "") const;

  // Owner side, through the sharing commands. `tirer` confirms the batch at
  // once, as the owner's window does once it has stored it.
  json pousser(const json& snapshot);
  json tirer();
  json tirer_sans_confirmer();
  bool confirmer(const std::string& lot);

 private:
  std::shared_ptr<std::atomic<std::int64_t>> horloge_;
  std::shared_ptr<lan::WifiRuntime> runtime_;
  std::uint16_t port_ = 0;
};

// Blocks until every listener of the runtime has closed its port.
void attendre_fin_ecoute(lan::WifiRuntime& runtime);

// JSON text answered by a sharing command, parsed; fails the test on an error.
json resultat_json(const veldor::pont::ResultatCommande& resultat);

}  // namespace essai
