#include "lan/boucle_connexions.hpp"

#include "lan/traitement.hpp"

#include <algorithm>
#include <system_error>
#include <thread>

namespace veldor::lan {

namespace {

// The running flag is read at least every 30 ms.
constexpr std::chrono::milliseconds tour_maximal{30};
constexpr std::chrono::milliseconds attente_apres_erreur{60};

std::size_t plafond_connexions(const LimitesServeur& limites) {
  if (limites.connexions != 0) return limites.connexions;
  // Half of what the process may open: the window, its files and the
  // clients of the tests need the rest.
  return std::clamp<std::size_t>(limite_fichiers_ouverts(8192) / 2, 16, 1024);
}

std::size_t nombre_travailleurs(const LimitesServeur& limites) {
  if (limites.travailleurs != 0) return limites.travailleurs;
  return std::clamp<std::size_t>(2 * std::thread::hardware_concurrency(), 2, 16);
}

std::pair<Socket, Socket> paire_de_reveil() {
  auto paire = paire_de_sockets();
  if (!paire) throw std::system_error(std::make_error_code(std::errc::too_many_files_open));
  paire->first.rendre_non_bloquant();
  paire->second.rendre_non_bloquant();
  return std::move(*paire);
}

}  // namespace

BoucleConnexions::BoucleConnexions(std::shared_ptr<WifiRuntime> runtime, Socket ecoute, SourcesStatiques sources,
                                   std::function<void()> ecoute_fermee)
    : runtime_(std::move(runtime)),
      sources_(std::move(sources)),
      ecoute_(std::move(ecoute)),
      ecoute_fermee_(std::move(ecoute_fermee)),
      plafond_(plafond_connexions(runtime_->limites)),
      delais_(runtime_->limites.delais),
      budget_(std::make_shared<BudgetMemoire>(runtime_->limites.budget_corps)),
      travailleurs_(nombre_travailleurs(runtime_->limites)) {
  std::tie(reveil_lecture_, reveil_envoi_) = paire_de_reveil();
}

BoucleConnexions::~BoucleConnexions() { fermer_ecoute(); }

void BoucleConnexions::fermer_ecoute() {
  if (!ecoute_.valide()) return;
  ecoute_ = Socket();  // the port is free again before a waiting start goes on
  ecoute_fermee_();
}

void BoucleConnexions::tourner() {
  std::vector<Veille> veilles;
  std::vector<std::pair<std::uint64_t, Connexion*>> surveillees;
  while (true) {
    if (!runtime_->actif.load()) fermer_ecoute();
    if (!ecoute_.valide() && connexions_.empty()) return;

    veilles.assign(1, Veille{&reveil_lecture_, true, false});
    const bool accepte = ecoute_.valide() && place_pour_une_connexion();
    if (accepte) veilles.push_back(Veille{&ecoute_, true, false});
    surveillees.clear();
    for (auto& [id, connexion] : connexions_) {
      const auto etape = connexion.etape();
      if (etape != Connexion::Etape::lecture && etape != Connexion::Etape::ecriture) continue;
      veilles.push_back(Veille{&connexion.socket(), etape == Connexion::Etape::lecture,
                               etape == Connexion::Etape::ecriture});
      surveillees.emplace_back(id, &connexion);
    }
    attendre(veilles, tour_maximal);
    const Instant maintenant = std::chrono::steady_clock::now();

    // Answers are looked for at every turn, not only when the wake-up socket
    // is readable: under Wine an answer once waited, its wake-up unseen, until
    // the client gave up a minute later.
    recevoir_reponses(maintenant, veilles.front().prete);
    const std::size_t premiere = accepte ? 2 : 1;
    for (std::size_t i = 0; i < surveillees.size(); ++i) {
      if (!veilles[premiere + i].prete) continue;
      auto& [id, pointeur] = surveillees[i];
      Connexion& connexion = *pointeur;
      if (connexion.etape() == Connexion::Etape::ecriture) {
        connexion.ecrire(maintenant);
        continue;
      }
      connexion.lire(maintenant);
      if (auto recue = connexion.prendre_requete()) confier(id, std::move(*recue));
    }
    for (auto& [id, connexion] : connexions_) connexion.verifier_delais(maintenant, delais_);
    std::erase_if(connexions_, [](const auto& paire) { return paire.second.etape() == Connexion::Etape::terminee; });
    if (accepte && veilles[1].prete) accepter_nouvelles(maintenant);
  }
}

// Below the cap, or when a connection still reading can give way.
bool BoucleConnexions::place_pour_une_connexion() const {
  return connexions_.size() < plafond_ ||
         std::any_of(connexions_.begin(), connexions_.end(),
                     [](const auto& paire) { return paire.second.etape() == Connexion::Etape::lecture; });
}

void BoucleConnexions::accepter_nouvelles(Instant maintenant) {
  while (place_pour_une_connexion()) {
    int erreur = 0;
    auto socket = accepter(ecoute_, erreur);
    if (!socket) {
      if (!attente_vide(erreur)) std::this_thread::sleep_for(attente_apres_erreur);
      return;
    }
    if (connexions_.size() >= plafond_) evincer_la_plus_ancienne_en_lecture();
    connexions_.emplace(prochain_id_++, Connexion(std::move(*socket), maintenant, budget_));
  }
}

// At the cap, the connection that has been reading its request the longest
// is closed unanswered: a client that trickles its request gives way to a
// new one, and answers already being made or written are never dropped.
void BoucleConnexions::evincer_la_plus_ancienne_en_lecture() {
  auto plus_ancienne = connexions_.end();
  for (auto it = connexions_.begin(); it != connexions_.end(); ++it) {
    if (it->second.etape() != Connexion::Etape::lecture) continue;
    if (plus_ancienne == connexions_.end() || it->second.ouverte_le() < plus_ancienne->second.ouverte_le()) {
      plus_ancienne = it;
    }
  }
  if (plus_ancienne != connexions_.end()) connexions_.erase(plus_ancienne);
}

void BoucleConnexions::confier(std::uint64_t id, RequeteRecue recue) {
  // std::function wants a copyable task; the request (and its share of the
  // body budget) is released as soon as the answer is made.
  auto partagee = std::make_shared<RequeteRecue>(std::move(recue));
  travailleurs_.soumettre([this, id, partagee]() mutable {
    ReponseHttp reponse = repondre_requete(partagee->requete, *runtime_, sources_);
    partagee.reset();
    deposer(id, std::move(reponse));
  });
}

void BoucleConnexions::deposer(std::uint64_t id, ReponseHttp reponse) {
  {
    std::lock_guard verrou(verrou_reponses_);
    reponses_.emplace_back(id, std::move(reponse));
  }
  reveil_envoi_.envoyer("!");  // a full wake-up socket already wakes the loop
}

void BoucleConnexions::recevoir_reponses(Instant maintenant, bool reveil_lisible) {
  char vidange[256];
  while (reveil_lisible && reveil_lecture_.recevoir(vidange, sizeof vidange).etat == Transfert::Etat::fait) {
  }
  std::vector<std::pair<std::uint64_t, ReponseHttp>> pretes;
  {
    std::lock_guard verrou(verrou_reponses_);
    pretes.swap(reponses_);
  }
  for (auto& [id, reponse] : pretes) {
    const auto trouvee = connexions_.find(id);
    if (trouvee == connexions_.end()) continue;
    trouvee->second.repondre(std::move(reponse), maintenant);
    trouvee->second.ecrire(maintenant);
  }
}

}  // namespace veldor::lan
