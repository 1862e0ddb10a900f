/*
 * Carries out the work behind the LAN tests' tools. A request is written as plain HTTP text, sent
 * over a TCP connection, and the bytes read back are split into code, headers and body. A listener
 * registered before the tests start gives each one its own LOCALAPPDATA folder. ServeurEssai
 * starts a sharing runtime on a free port with the test's clock, and its owner-side calls pass
 * through resultat_json, which turns a command error into a test failure.
 */
#include "outils_essai.hpp"

#include "../commun/client_tcp.hpp"
#include "../commun/environnement_essai.hpp"
#include "lan/commandes_wifi.hpp"

#include <fstream>
#include <random>
#include <sstream>

namespace essai {

namespace fs = std::filesystem;

// With exceptions turned off, a body that is not JSON gives a discarded value instead of throwing.
json ReponseLue::corps_json() const { return json::parse(corps, nullptr, false); }

namespace {

void analyser(ReponseLue& reponse) {
  const auto fin = reponse.brute.find("\r\n\r\n");
  // Without the blank line that ends the headers, the response keeps code 0 and no headers or
  // body, while the raw bytes stay in brute.
  if (fin == std::string::npos) return;
  std::istringstream lignes(reponse.brute.substr(0, fin));
  std::string ligne;
  std::getline(lignes, ligne);
  // In "HTTP/1.1 200 OK" the code starts after nine characters, so substr(9, 3) is "200". A
  // shorter line leaves the code at 0 instead of making stoi throw.
  if (ligne.size() > 12) reponse.code = std::stoi(ligne.substr(9, 3));
  while (std::getline(lignes, ligne)) {
    // getline cuts at "\n" and leaves the "\r" before it. The last header has none, because the
    // text was cut just before its line end, hence the test.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    const auto deux_points = ligne.find(": ");
    if (deux_points == std::string::npos) continue;
    std::string nom = ligne.substr(0, deux_points);
    // tolower is undefined for negative values, which a plain char can hold, hence the passage
    // through unsigned char. If a header comes twice, the later value replaces the earlier one.
    for (char& c : nom) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    reponse.entetes[nom] = ligne.substr(deux_points + 2);
  }
  reponse.corps = reponse.brute.substr(fin + 4);
}

}  // namespace

ReponseLue envoyer_brut(std::uint16_t port, const std::string& octets) {
  ReponseLue reponse;
  ClientTcp client(port);
  if (!client.valide()) {
    // The failure is recorded here and an empty response with code 0 is returned, so the caller's
    // own checks still run.
    ADD_FAILURE() << "connexion impossible au port " << port;
    return reponse;
  }
  client.envoyer(octets);
  reponse.brute = client.recevoir_tout();
  analyser(reponse);
  return reponse;
}

ReponseLue requete(std::uint16_t port, const std::string& methode, const std::string& cible, const std::string& corps,
                   const std::string& jeton) {
  std::string texte = methode + " " + cible + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!jeton.empty()) texte += "Authorization: Bearer " + jeton + "\r\n";
  // The length counts bytes, not letters, so an accented body is announced correctly; a GET sends
  // a length of 0.
  texte += "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
  return envoyer_brut(port, texte);
}

DossierTemporaire::DossierTemporaire() {
  std::random_device alea;
  // Two random numbers in the name keep test programs that run at the same time from sharing a
  // folder.
  racine_ = fs::temp_directory_path() / ("veldor-essai-" + std::to_string(alea()) + std::to_string(alea()));
  // Accented, as many users' profile folders are.
  chemin_ = racine_ / u8"Données-Élève";
  fs::create_directories(chemin_);
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code erreur;
  // The error_code form does not throw when a file is still held open, which matters in a
  // destructor. Removing racine_ takes the accented folder inside it as well.
  fs::remove_all(racine_, erreur);
}

std::string lire_fichier(const fs::path& chemin) {
  // Binary mode keeps line ends as they are on Windows, which byte-for-byte comparisons need. A
  // file that cannot be opened reads as an empty string.
  std::ifstream flux(chemin, std::ios::binary);
  std::ostringstream contenu;
  contenu << flux.rdbuf();
  return contenu.str();
}

void ecrire_fichier(const fs::path& chemin, const std::string& contenu) {
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary) << contenu;
}

namespace {

class DonneesLocalesParTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    dossier_ = std::make_unique<DossierTemporaire>();
    const std::u8string chemin = dossier_->chemin().u8string();
    // The path goes into the variable as UTF-8 bytes, whatever the system's code page, and
    // donnees_locales turns them back into a path the same way.
    definir_variable("LOCALAPPDATA", std::string(chemin.begin(), chemin.end()));
  }
  void OnTestEnd(const ::testing::TestInfo&) override { dossier_.reset(); }
  std::unique_ptr<DossierTemporaire> dossier_;
};

// Initialising this constant registers the listener before main runs the tests, so no test file
// has to ask for it. The listener list takes ownership of the pointer.
const bool donnees_locales_installees = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DonneesLocalesParTest);
  return true;
}();

}  // namespace

fs::path donnees_locales() {
  const std::string chemin = lire_variable("LOCALAPPDATA").value_or("");
  return std::u8string(chemin.begin(), chemin.end());
}

fs::path fichier_etat(const std::string& dossier_paquet) {
  return donnees_locales() / "VELDOR" / dossier_paquet / "wifi_state.json";
}

json resultat_json(const veldor::pont::ResultatCommande& resultat) {
  if (const auto* erreur = std::get_if<veldor::pont::ErreurCommande>(&resultat)) {
    ADD_FAILURE() << erreur->message;
    return json();
  }
  const auto& valeur = std::get<json>(resultat);
  // Some commands answer with JSON written inside a string and others with a value; both come out
  // here as a parsed value.
  return valeur.is_string() ? json::parse(valeur.get<std::string>()) : valeur;
}

void attendre_fin_ecoute(lan::WifiRuntime& runtime) {
  runtime.ecouteurs_en_vie.attendre_aucun();
}

ServeurEssai::ServeurEssai(const json& snapshot, lan::SourcesStatiques sources,
                           std::shared_ptr<std::atomic<std::int64_t>> horloge, lan::LimitesServeur limites)
    : horloge_(horloge ? std::move(horloge) : std::make_shared<std::atomic<std::int64_t>>(instant_depart)),
      runtime_(std::make_shared<lan::WifiRuntime>()) {
  // The lambda holds its own share of the clock, so the runtime can read it for as long as it
  // lives. Clock and limits are set before the server starts, so that the first request already
  // finds them.
  runtime_->horloge = [h = horloge_] { return h->load(); };
  runtime_->limites = limites;
  // A null snapshot stands for a text that cannot be parsed, which lets a test start the server on
  // unreadable data.
  const std::string texte = snapshot.is_null() ? std::string("pas du JSON") : snapshot.dump();
  const json etat = resultat_json(lan::demarrer_serveur_wifi(runtime_, port_libre(), texte, sources));
  port_ = etat.value("port", std::uint16_t{0});
}

ServeurEssai::~ServeurEssai() {
  // The stop request comes first, then the wait; waiting on listeners that were not told to stop
  // would not end.
  lan::arreter_serveur_wifi(*runtime_);
  attendre_fin_ecoute(*runtime_);
}

ReponseLue ServeurEssai::get(const std::string& cible, const std::string& jeton) const {
  return requete(port_, "GET", cible, "", jeton);
}

ReponseLue ServeurEssai::post(const std::string& cible, const json& corps, const std::string& jeton) const {
  return requete(port_, "POST", cible, corps.dump(), jeton);
}

json ServeurEssai::pousser(const json& snapshot) {
  return resultat_json(lan::maj_snapshot_wifi(*runtime_, snapshot.dump()));
}

json ServeurEssai::tirer_sans_confirmer() { return resultat_json(lan::tirer_mutations_wifi(*runtime_)); }

json ServeurEssai::tirer() {
  json tirage = tirer_sans_confirmer();
  // An answer without a "lot" key has no batch to confirm and is returned as it is.
  if (const auto lot = tirage.find("lot"); lot != tirage.end()) confirmer(lot->get<std::string>());
  return tirage;
}

bool ServeurEssai::confirmer(const std::string& lot) {
  return resultat_json(lan::confirmer_mutations_wifi(*runtime_, lot))["confirme"].get<bool>();
}

}  // namespace essai
