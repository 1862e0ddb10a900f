// The socket wrapper must read a failed call's error where the system puts
// it (errno on POSIX, WSAGetLastError under Winsock): read from the wrong
// place, "nothing yet" looks like a failure and messages say "success".
#include "lan/socket.hpp"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <cerrno>
#endif

#include <array>
#include <chrono>
#include <string>
#include <variant>

namespace lan = veldor::lan;

namespace {

#ifdef _WIN32
constexpr int adresse_prise = WSAEADDRINUSE;
constexpr int acces_refuse = WSAEACCES;  // what Winsock may say of a port held for exclusive use
constexpr int pas_un_socket = WSAENOTSOCK;
#else
constexpr int adresse_prise = EADDRINUSE;
// EACCES is defined here so that the shared check on the busy port compiles on both platforms.
constexpr int acces_refuse = EACCES;
constexpr int pas_un_socket = EBADF;
#endif

lan::Socket ecoute_non_bloquante() {
  auto ecoute = lan::ecouter_tcp(0);
  // The streamed std::get runs only when the check fails, which is when the variant holds the
  // message; on success it would throw.
  EXPECT_TRUE(std::holds_alternative<lan::Socket>(ecoute)) << std::get<std::string>(ecoute);
  auto socket = std::move(std::get<lan::Socket>(ecoute));
  // An empty string means success; otherwise the text is the system's message.
  EXPECT_EQ(socket.rendre_non_bloquant(), "");
  return socket;
}

// The next read that is not "attente", each tried once the socket is ready.
lan::Transfert lire_prochain(const lan::Socket& socket, std::array<char, 16>& tampon) {
  lan::Transfert lu;
  do {
    std::array<lan::Veille, 1> veille{lan::Veille{&socket, true, false, false}};
    // The wait lasts at most a second, but the loop has no limit on rounds: a timeout leads to
    // another read that says "attente" and a new wait.
    lan::attendre(veille, std::chrono::milliseconds(1000));
    lu = socket.recevoir(tampon.data(), tampon.size());
  } while (lu.etat == lan::Transfert::Etat::attente);
  return lu;
}

}  // namespace

TEST(SocketErreurs, AccepterSansPersonneDitAttente) {
  const lan::Socket ecoute = ecoute_non_bloquante();
  // Starting from 0 lets the check below prove that accepter stored an error code.
  int erreur = 0;
  EXPECT_FALSE(lan::accepter(ecoute, erreur).has_value());
  EXPECT_NE(erreur, 0);
  EXPECT_TRUE(lan::attente_vide(erreur)) << erreur << " : " << lan::description_erreur(erreur);
}

TEST(SocketErreurs, RecevoirSansDonneesPuisFinDuPair) {
  auto paire = lan::paire_de_sockets();
  ASSERT_TRUE(paire.has_value());
  ASSERT_EQ(paire->first.rendre_non_bloquant(), "");
  std::array<char, 16> tampon{};
  EXPECT_EQ(paire->first.recevoir(tampon.data(), tampon.size()).etat, lan::Transfert::Etat::attente);

  ASSERT_EQ(paire->second.envoyer("a").etat, lan::Transfert::Etat::fait);
  // Closing the sending side does not discard the byte already sent. The peer must therefore read
  // "a" first, then the end; the 16-byte buffer takes that byte in one read.
  paire->second.fermer_envoi();
  EXPECT_EQ(lire_prochain(paire->first, tampon).etat, lan::Transfert::Etat::fait);
  EXPECT_EQ(lire_prochain(paire->first, tampon).etat, lan::Transfert::Etat::fin);
}

TEST(SocketErreurs, PortDejaPrisDonneLeMessageDuSysteme) {
  // This listener must stay alive while the second one is tried, as it is what keeps the port
  // busy. The system picked the port, so the test does not depend on a fixed number being free.
  const lan::Socket premiere = ecoute_non_bloquante();
  const auto port = premiere.port_local();
  ASSERT_TRUE(std::holds_alternative<std::uint16_t>(port)) << std::get<std::string>(port);
  const auto seconde = lan::ecouter_tcp(std::get<std::uint16_t>(port));
  ASSERT_TRUE(std::holds_alternative<std::string>(seconde));
  const std::string& message = std::get<std::string>(seconde);
  EXPECT_NE(message, lan::description_erreur(0));
  // Two messages are allowed because the system may report a held port as in use or as access
  // denied.
  EXPECT_TRUE(message == lan::description_erreur(adresse_prise) || message == lan::description_erreur(acces_refuse))
      << message;
}

TEST(SocketErreurs, SocketInvalideDonneLeMessageDuSysteme) {
  // A default-constructed socket has no valid handle, so each call below fails inside the system
  // and must report that error.
  const lan::Socket invalide;
  const std::string attendu = lan::description_erreur(pas_un_socket);
  // If both texts were equal, the comparisons below could pass even with the error read from the
  // wrong place.
  ASSERT_NE(attendu, lan::description_erreur(0));
  EXPECT_EQ(invalide.rendre_non_bloquant(), attendu);
  const auto port = invalide.port_local();
  ASSERT_TRUE(std::holds_alternative<std::string>(port));
  EXPECT_EQ(std::get<std::string>(port), attendu);
  std::array<char, 4> tampon{};
  EXPECT_EQ(invalide.recevoir(tampon.data(), tampon.size()).etat, lan::Transfert::Etat::erreur);
  EXPECT_EQ(invalide.envoyer("x").etat, lan::Transfert::Etat::erreur);
}
