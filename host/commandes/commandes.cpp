/*
 * Fills the dispatcher with the commands the page can call. Each definition joins a name, the list
 * of its arguments with their types, and a handler that takes those arguments out of the JSON and
 * forwards them to the function doing the work. File, link and notification handlers keep no
 * state. The Wi-Fi handlers share one runtime, so a server started by one command is the one that
 * the others query, update or stop.
 */
#include "host/commandes/commandes.hpp"

#include "host/commandes/fichier_local.hpp"
#include "host/commandes/url_externe.hpp"
#include "lan/commandes_wifi.hpp"
#include "socle/plateforme/notification.hpp"

#include <string>

namespace veldor::commandes {

namespace {

using pont::DefinitionCommande;
using pont::json;
using pont::TypeArgument;

// at() throws when the key is missing and get() when the value is not a string, so the names a
// handler reads must match those in its argument list. The copy returned lives until the end of
// the calling expression, long enough for functions that take a string_view.
std::string texte(const json& arguments, const char* nom) { return arguments.at(nom).get<std::string>(); }

}  // namespace

// Each Wi-Fi handler captures its own copy of the shared pointer, so the runtime lives at least as
// long as the registered handlers, even if the caller lets go of its own.
void enregistrer_commandes(pont::RepartiteurCommandes& repartiteur, std::shared_ptr<lan::WifiRuntime> runtime,
                           lan::SourcesStatiques sources) {
  // One-call save: the whole content arrives as base64, unlike the three commands that follow,
  // which work in parts.
  repartiteur.enregistrer(DefinitionCommande{
      "enregistrer_fichier_local",
      {{"dossierApp", TypeArgument::texte},
       {"nomFichier", TypeArgument::texte},
       {"contenuBase64", TypeArgument::texte},
       {"ouvrirApres", TypeArgument::booleen}},
      [](const json& a) {
        return enregistrer_fichier_local(texte(a, "dossierApp"), texte(a, "nomFichier"), texte(a, "contenuBase64"),
                                         a.at("ouvrirApres").get<bool>());
      }});
  // Parts are sent in order, the first with "premier" true, then terminer_fichier_local or
  // abandonner_fichier_local closes the series. No handle links the calls: the file is found again
  // from dossierApp and nomFichier, so both must be the same each time.
  repartiteur.enregistrer(DefinitionCommande{
      "ajouter_fichier_local",
      {{"dossierApp", TypeArgument::texte},
       {"nomFichier", TypeArgument::texte},
       {"contenuTexte", TypeArgument::texte},
       {"premier", TypeArgument::booleen}},
      [](const json& a) {
        return ajouter_fichier_local(texte(a, "dossierApp"), texte(a, "nomFichier"), texte(a, "contenuTexte"),
                                     a.at("premier").get<bool>());
      }});
  repartiteur.enregistrer(DefinitionCommande{
      "terminer_fichier_local",
      {{"dossierApp", TypeArgument::texte}, {"nomFichier", TypeArgument::texte}, {"ouvrirApres", TypeArgument::booleen}},
      [](const json& a) {
        return terminer_fichier_local(texte(a, "dossierApp"), texte(a, "nomFichier"), a.at("ouvrirApres").get<bool>());
      }});
  // Answers true when a part file was removed and false when there was none.
  repartiteur.enregistrer(DefinitionCommande{
      "abandonner_fichier_local",
      {{"dossierApp", TypeArgument::texte}, {"nomFichier", TypeArgument::texte}},
      [](const json& a) { return abandonner_fichier_local(texte(a, "dossierApp"), texte(a, "nomFichier")); }});
  repartiteur.enregistrer(DefinitionCommande{"ouvrir_url_externe",
                                             {{"url", TypeArgument::texte}},
                                             [](const json& a) { return ouvrir_url_externe(texte(a, "url")); }});
  // The return type is written out because the two branches return different types, an error and a
  // JSON value, and a lambda cannot deduce one from them.
  repartiteur.enregistrer(DefinitionCommande{
      "notifier_echeances",
      {{"titre", TypeArgument::texte}, {"corps", TypeArgument::texte}},
      [](const json& a) -> pont::ResultatCommande {
        // A value here means failure: it is the error text. Nothing returned means that the
        // notification went through, and the page receives null.
        if (auto erreur = plateforme::envoyer_notification(texte(a, "titre"), texte(a, "corps"))) {
          return pont::ErreurCommande{*erreur};
        }
        return json(nullptr);
      }});
  // Starting takes the shared pointer itself, while the other Wi-Fi commands only borrow the
  // runtime by reference for the length of the call. The static sources are captured by this
  // handler alone.
  repartiteur.enregistrer(DefinitionCommande{
      "demarrer_serveur_wifi",
      {{"port", TypeArgument::port}, {"snapshotJson", TypeArgument::texte}},
      [runtime, sources](const json& a) {
        const auto port = a.at("port").get<std::uint16_t>();
        return lan::demarrer_serveur_wifi(runtime, port, texte(a, "snapshotJson"), sources);
      }});
  repartiteur.enregistrer(DefinitionCommande{
      "arreter_serveur_wifi", {}, [runtime](const json&) { return lan::arreter_serveur_wifi(*runtime); }});
  repartiteur.enregistrer(DefinitionCommande{
      "etat_serveur_wifi", {}, [runtime](const json&) { return lan::etat_serveur_wifi(*runtime); }});
  // The JSON is handed over as text, unparsed: reading it and refusing a bad one is left to the
  // function called. The same goes for the delta below.
  repartiteur.enregistrer(DefinitionCommande{
      "maj_snapshot_wifi",
      {{"snapshotJson", TypeArgument::texte}},
      [runtime](const json& a) { return lan::maj_snapshot_wifi(*runtime, texte(a, "snapshotJson")); }});
  repartiteur.enregistrer(DefinitionCommande{
      "maj_delta_wifi",
      {{"deltaJson", TypeArgument::texte}},
      [runtime](const json& a) { return lan::maj_delta_wifi(*runtime, texte(a, "deltaJson")); }});
  repartiteur.enregistrer(DefinitionCommande{
      "tirer_mutations_wifi", {}, [runtime](const json&) { return lan::tirer_mutations_wifi(*runtime); }});
  repartiteur.enregistrer(DefinitionCommande{
      "confirmer_mutations_wifi",
      {{"lot", TypeArgument::texte}},
      [runtime](const json& a) { return lan::confirmer_mutations_wifi(*runtime, texte(a, "lot")); }});
  // A piece is read by range, so the page can fetch a large one over several calls; both numbers
  // are taken as 64-bit unsigned values.
  repartiteur.enregistrer(DefinitionCommande{
      "lire_piece_wifi",
      {{"id", TypeArgument::texte}, {"debut", TypeArgument::entier}, {"longueur", TypeArgument::entier}},
      [runtime](const json& a) {
        return lan::lire_piece_wifi(*runtime, texte(a, "id"), a.at("debut").get<std::uint64_t>(),
                                    a.at("longueur").get<std::uint64_t>());
      }});
  repartiteur.enregistrer(DefinitionCommande{
      "revoquer_session_wifi",
      {{"token", TypeArgument::texte}},
      [runtime](const json& a) { return lan::revoquer_session_wifi(*runtime, texte(a, "token")); }});
  repartiteur.enregistrer(DefinitionCommande{
      "lever_blocage_wifi",
      {{"cle", TypeArgument::texte}},
      [runtime](const json& a) { return lan::lever_blocage_wifi(*runtime, texte(a, "cle")); }});
}

}  // namespace veldor::commandes
