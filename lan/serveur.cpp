/*
 * Opens the TCP listener and serves it from a thread of its own. ouvrir_ecoute tries the candidate
 * ports, then any free one, and gives back a non-blocking socket with the port it really got;
 * lancer_ecoute hands such a socket to a BoucleConnexions run by a detached thread. Both report
 * failure as text.
 */
#include "lan/serveur.hpp"

#include "socle/plateforme/memoire.hpp"
#include "lan/boucle_connexions.hpp"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace veldor::lan {

std::vector<std::uint16_t> ports_a_essayer(std::uint16_t port) {
  const std::uint32_t premier = port == 0 ? port_par_defaut : port;
  // Computed on 32 bits so that adding 10 cannot wrap: 65530 gives the five ports 65530 to 65534.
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
  // Port 0 lets the system choose; if that fails too, its error is the one reported.
  if (!std::holds_alternative<Socket>(tentative)) tentative = ecouter_tcp(0);
  if (const auto* erreur = std::get_if<std::string>(&tentative)) {
    return "Impossible d'ouvrir le port Wi-Fi local : " + *erreur;
  }
  Socket ecoute = std::get<Socket>(std::move(tentative));
  // Read back from the socket, as a port chosen by the system is not known otherwise.
  const auto port_lu = ecoute.port_local();
  if (const auto* erreur = std::get_if<std::string>(&port_lu)) return "Adresse locale indisponible : " + *erreur;
  if (std::string erreur = ecoute.rendre_non_bloquant(); !erreur.empty()) {
    return "Configuration socket impossible : " + erreur;
  }
  return Ecoute{std::move(ecoute), std::get<std::uint16_t>(port_lu)};
}

std::string lancer_ecoute(std::shared_ptr<WifiRuntime> runtime, Socket ecoute, SourcesStatiques sources) {
  plateforme::rendre_grands_tampons_au_systeme();
  const auto ecoute_fermee = [runtime] { runtime->ecouteurs_en_vie.retirer(); };
  std::shared_ptr<BoucleConnexions> boucle;
  try {
    boucle = std::make_shared<BoucleConnexions>(runtime, std::move(ecoute), std::move(sources), ecoute_fermee);
  } catch (const std::system_error& erreur) {
    return erreur.code().message();
  }
  // Counted before the thread exists, so the loop's closing callback cannot withdraw a listener
  // not yet added.
  runtime->ecouteurs_en_vie.ajouter();
  try {
    std::thread([boucle]() mutable {
      try {
        boucle->tourner();
      } catch (const std::exception&) {
        // The connections close unanswered; the listener is let go with the loop.
      }
      boucle.reset();
    }).detach();
  } catch (const std::system_error& erreur) {
    return erreur.code().message();  // the loop goes, and its listener with it
  }
  return {};
}

}  // namespace veldor::lan
