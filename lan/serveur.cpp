#include "lan/serveur.hpp"

#include "lan/connexion.hpp"

#include <cerrno>
#include <exception>
#include <thread>

namespace veldor::lan {

namespace {

// The flag is read at least every 30 ms; a connection wakes the wait at once.
constexpr std::chrono::milliseconds attente_sans_connexion{30};
constexpr std::chrono::milliseconds attente_apres_erreur{60};

void lancer_connexion(Socket connexion, const std::shared_ptr<WifiRuntime>& runtime, const SourcesStatiques& sources) {
  try {
    std::thread([connexion = std::move(connexion), runtime, sources]() mutable {
      try {
        traiter_connexion(std::move(connexion), *runtime, sources);
      } catch (const std::exception&) {
        // The connection closes without an answer; the server goes on.
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: this connection is closed unanswered.
  }
}

void ecouter(const std::shared_ptr<WifiRuntime>& runtime, const Socket& ecoute, const SourcesStatiques& sources) {
  while (runtime->actif.load()) {
    int erreur = 0;
    if (auto connexion = accepter(ecoute, erreur)) {
      lancer_connexion(std::move(*connexion), runtime, sources);
    } else if (erreur == EAGAIN || erreur == EWOULDBLOCK) {
      attendre_connexion(ecoute, attente_sans_connexion);
    } else {
      std::this_thread::sleep_for(attente_apres_erreur);
    }
  }
}

}  // namespace

std::vector<std::uint16_t> ports_a_essayer(std::uint16_t port) {
  const std::uint32_t premier = port == 0 ? port_par_defaut : port;
  const std::uint32_t fin = std::min<std::uint32_t>(premier + 10, 65535);
  std::vector<std::uint16_t> ports;
  for (std::uint32_t p = premier; p < fin; ++p) ports.push_back(static_cast<std::uint16_t>(p));
  return ports;
}

std::variant<Ecoute, std::string> ouvrir_ecoute(std::uint16_t port) {
  std::variant<Socket, std::string> tentative = std::string();
  for (const std::uint16_t candidat : ports_a_essayer(port)) {
    tentative = ecouter_tcp(candidat);
    if (std::holds_alternative<Socket>(tentative)) break;
  }
  if (!std::holds_alternative<Socket>(tentative)) tentative = ecouter_tcp(0);
  if (const auto* erreur = std::get_if<std::string>(&tentative)) {
    return "Impossible d'ouvrir le port Wi-Fi local : " + *erreur;
  }
  Socket ecoute = std::get<Socket>(std::move(tentative));
  const auto port_lu = ecoute.port_local();
  if (const auto* erreur = std::get_if<std::string>(&port_lu)) return "Adresse locale indisponible : " + *erreur;
  if (std::string erreur = ecoute.rendre_non_bloquant(); !erreur.empty()) {
    return "Configuration socket impossible : " + erreur;
  }
  return Ecoute{std::move(ecoute), std::get<std::uint16_t>(port_lu)};
}

std::string lancer_ecoute(std::shared_ptr<WifiRuntime> runtime, Socket ecoute, SourcesStatiques sources) {
  auto& en_vie = runtime->ecouteurs_en_vie;
  ++en_vie;
  try {
    std::thread([runtime, ecoute = std::move(ecoute), sources = std::move(sources)]() mutable {
      ecouter(runtime, ecoute, sources);
      ecoute = Socket();  // the port is free again before a waiting start goes on
      --runtime->ecouteurs_en_vie;
      runtime->ecouteurs_en_vie.notify_all();
    }).detach();
  } catch (const std::system_error& erreur) {
    --en_vie;
    en_vie.notify_all();
    return erreur.code().message();
  }
  return {};
}

}  // namespace veldor::lan
