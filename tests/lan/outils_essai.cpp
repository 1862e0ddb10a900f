#include "outils_essai.hpp"

#include "lan/commandes_wifi.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace essai {

namespace fs = std::filesystem;

json ReponseLue::corps_json() const { return json::parse(corps, nullptr, false); }

int ouvrir_connexion(std::uint16_t port, std::chrono::seconds attente) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval duree{};
  duree.tv_sec = static_cast<time_t>(attente.count());
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &duree, sizeof duree);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

namespace {

void analyser(ReponseLue& reponse) {
  const auto fin = reponse.brute.find("\r\n\r\n");
  if (fin == std::string::npos) return;
  std::istringstream lignes(reponse.brute.substr(0, fin));
  std::string ligne;
  std::getline(lignes, ligne);
  if (ligne.size() > 12) reponse.code = std::stoi(ligne.substr(9, 3));
  while (std::getline(lignes, ligne)) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    const auto deux_points = ligne.find(": ");
    if (deux_points == std::string::npos) continue;
    std::string nom = ligne.substr(0, deux_points);
    for (char& c : nom) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    reponse.entetes[nom] = ligne.substr(deux_points + 2);
  }
  reponse.corps = reponse.brute.substr(fin + 4);
}

}  // namespace

ReponseLue envoyer_brut(std::uint16_t port, const std::string& octets) {
  ReponseLue reponse;
  const int fd = ouvrir_connexion(port);
  if (fd < 0) {
    ADD_FAILURE() << "connexion impossible au port " << port;
    return reponse;
  }
  std::string_view reste = octets;
  while (!reste.empty()) {
    const ssize_t n = ::send(fd, reste.data(), reste.size(), MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may close early on purpose
    reste.remove_prefix(static_cast<std::size_t>(n));
  }
  char tampon[8192];
  for (ssize_t n; (n = ::recv(fd, tampon, sizeof tampon, 0)) > 0;)
    reponse.brute.append(tampon, static_cast<std::size_t>(n));
  ::close(fd);
  analyser(reponse);
  return reponse;
}

ReponseLue requete(std::uint16_t port, const std::string& methode, const std::string& cible, const std::string& corps,
                   const std::string& jeton) {
  std::string texte = methode + " " + cible + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!jeton.empty()) texte += "Authorization: Bearer " + jeton + "\r\n";
  texte += "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
  return envoyer_brut(port, texte);
}

std::uint16_t port_libre() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  ::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse);
  socklen_t taille = sizeof adresse;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &taille);
  ::close(fd);
  return ntohs(adresse.sin_port);
}

DossierTemporaire::DossierTemporaire() {
  std::random_device alea;
  chemin_ = fs::temp_directory_path() / ("veldor-essai-" + std::to_string(alea()) + std::to_string(alea()));
  fs::create_directories(chemin_);
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code erreur;
  fs::remove_all(chemin_, erreur);
}

std::string lire_fichier(const fs::path& chemin) {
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
    ::setenv("LOCALAPPDATA", dossier_->chemin().c_str(), 1);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { dossier_.reset(); }
  std::unique_ptr<DossierTemporaire> dossier_;
};

const bool donnees_locales_installees = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DonneesLocalesParTest);
  return true;
}();

}  // namespace

fs::path donnees_locales() { return ::getenv("LOCALAPPDATA"); }

fs::path fichier_etat(const std::string& dossier_paquet) {
  return donnees_locales() / "VELDOR" / dossier_paquet / "wifi_state.json";
}

json resultat_json(const veldor::pont::ResultatCommande& resultat) {
  if (const auto* erreur = std::get_if<veldor::pont::ErreurCommande>(&resultat)) {
    ADD_FAILURE() << erreur->message;
    return json();
  }
  const auto& valeur = std::get<json>(resultat);
  return valeur.is_string() ? json::parse(valeur.get<std::string>()) : valeur;
}

void attendre_fin_ecoute(lan::WifiRuntime& runtime) {
  for (int en_vie; (en_vie = runtime.ecouteurs_en_vie.load()) != 0;) runtime.ecouteurs_en_vie.wait(en_vie);
}

ServeurEssai::ServeurEssai(const json& snapshot, lan::SourcesStatiques sources,
                           std::shared_ptr<std::atomic<std::int64_t>> horloge, lan::LimitesServeur limites)
    : horloge_(horloge ? std::move(horloge) : std::make_shared<std::atomic<std::int64_t>>(instant_depart)),
      runtime_(std::make_shared<lan::WifiRuntime>()) {
  runtime_->horloge = [h = horloge_] { return h->load(); };
  runtime_->limites = limites;
  const std::string texte = snapshot.is_null() ? std::string("pas du JSON") : snapshot.dump();
  const json etat = resultat_json(lan::demarrer_serveur_wifi(runtime_, port_libre(), texte, sources));
  port_ = etat.value("port", std::uint16_t{0});
}

ServeurEssai::~ServeurEssai() {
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

json ServeurEssai::tirer() { return resultat_json(lan::tirer_mutations_wifi(*runtime_)); }

}  // namespace essai
