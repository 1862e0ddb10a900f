// Information, invitations, sign-in and sign-out of guests.
#include "lan/champs_json.hpp"
#include "lan/fichier_etat.hpp"
#include "lan/jetons.hpp"
#include "lan/routes_wifi.hpp"
#include "lan/sessions.hpp"
#include "lan/texte.hpp"

#include <algorithm>
#include <variant>

namespace veldor::lan {

namespace {

// `identifiant` must already be in lower case, as only the stored side is folded here. The pointer
// leads into the vector, so adding or removing accounts can make it invalid; null means no match.
json* compte_par_identifiant(std::vector<json>& comptes, std::string_view identifiant) {
  const auto it = std::find_if(comptes.begin(), comptes.end(), [&](const json& compte) {
    return compte.is_object() && minuscules(texte_de(compte, "identifiant")) == identifiant;
  });
  return it == comptes.end() ? nullptr : &*it;
}

// Either the id or the identifier is enough, and the first account in list order that matches on
// one of them is taken.
json* compte_de_l_invitation(std::vector<json>& comptes, const json& invitation) {
  const std::string collaborateur = texte_de(invitation, "collaborateur_id");
  const std::string identifiant = minuscules(texte_de(invitation, "identifiant"));
  const auto it = std::find_if(comptes.begin(), comptes.end(), [&](const json& compte) {
    return compte.is_object() &&
           (texte_de(compte, "id") == collaborateur || minuscules(texte_de(compte, "identifiant")) == identifiant);
  });
  return it == comptes.end() ? nullptr : &*it;
}

// A failure that may be a guess: counted, and kept on disk so that a restart
// does not start the count afresh.
void noter_echec(WifiState& etat, std::string_view identifiant, const DemandeApi& demande, std::int64_t maintenant) {
  etat.tentatives.echec(identifiant, demande.adresse_client, maintenant);
  sauver_etat_wifi(etat);
}

// The account a salt or sign-in request names, once neither its identifier
// nor the client's address must wait; an unknown name is refused with
// `inconnu` and counts as a failure of the address.
std::variant<json*, ReponseHttp> compte_essaye(WifiState& etat, const std::string& identifiant,
                                               const DemandeApi& demande, std::int64_t maintenant,
                                               ReponseHttp inconnu) {
  // Looked up before the wait is checked, because the result decides which counter to ask. The
  // wait is still answered first, so an address made to wait is not told whether the name exists.
  json* compte = compte_par_identifiant(etat.comptes, identifiant);
  // Only accounts have a counter of their own: unknown names would fill the table.
  const std::string_view cle = compte != nullptr ? std::string_view(identifiant) : std::string_view();
  if (const auto attente = etat.tentatives.attente(cle, demande.adresse_client, maintenant)) {
    return refus_tentatives(*attente, maintenant);
  }
  if (compte == nullptr) {
    noter_echec(etat, {}, demande, maintenant);
    return inconnu;
  }
  return compte;
}

// An empty hash means the account has no password, and route_connexion then asks for the PIN
// alone.
bool a_mot_de_passe(const json& compte) { return !texte_de(compte, "mot_de_passe_hash_hex").empty(); }

}  // namespace

// Answers any caller, with no session needed: neither the request nor the time is looked at.
ReponseHttp route_info(WifiState& etat, const DemandeApi&, std::int64_t) {
  return reponse_json(200, json{
                               {"mode_principal", true},
                               {"app_nom", etat.app_nom},
                               {"app_version", etat.app_version},
                               {"structure_nom", texte_ou(etat.structure, "nomOrganisme", "Mon Entreprise")},
                               {"revision", etat.revision},
                           });
}

// Gives the salt of an account before any session exists, since route_connexion compares hashes
// and not the PIN or password itself. An unknown name costs the address a failure, but a found one
// clears no counter.
ReponseHttp route_sel(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant) {
  const std::string identifiant = minuscules(rogner(parametre_requete(demande.requete, "identifiant")));
  auto essai = compte_essaye(etat, identifiant, demande, maintenant,
                             refus(404, "Identifiant collaborateur introuvable sur l'appareil maître."));
  // compte_essaye returns either a ready refusal or a non-null account; once the refusal is ruled
  // out, std::get cannot throw and the pointer needs no test.
  if (auto* refus_essai = std::get_if<ReponseHttp>(&essai)) return std::move(*refus_essai);
  const json* compte = std::get<json*>(essai);
  if (!compte_actif(*compte)) return refus(403, "Ce compte a été révoqué par le Propriétaire.");
  return reponse_json(200, json{
                               {"ok", true},
                               {"sel_hex", texte_de(*compte, "sel_hex")},
                               {"a_mot_de_passe", a_mot_de_passe(*compte)},
                               {"premier_acces", est_vrai(*compte, "premier_acces")},
                           });
}

// Exchanges an invitation code for what the guest needs to sign in. It opens no session: the
// invitation becomes "reservee", a status not refused here, so the code may be presented again
// until it expires, is cancelled or is marked "consommee" by route_connexion.
ReponseHttp route_rejoindre(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant) {
  // The code is what is guessed here: only the address has a counter.
  if (const auto attente = etat.tentatives.attente({}, demande.adresse_client, maintenant)) {
    return refus_tentatives(*attente, maintenant);
  }
  const std::string code = rogner(texte_de(demande.corps, "code"));
  const auto invitation = std::find_if(etat.invitations.begin(), etat.invitations.end(),
                                       [&](const json& i) { return i.is_object() && texte_de(i, "code") == code; });
  // Only an unknown code counts as a failure; the refusals further down concern a code that was
  // right.
  if (invitation == etat.invitations.end()) {
    noter_echec(etat, {}, demande, maintenant);
    return refus(404, "Code d'invitation introuvable sur l'appareil maître.");
  }
  const std::string statut = texte_de(*invitation, "statut");
  if (statut == "consommee") return refus(400, "Cette invitation a déjà été utilisée.");
  if (statut == "annulee") return refus(400, "Cette invitation a été annulée.");
  // A missing, zero or negative date means no time limit. The limit itself still passes: with
  // expire_le_ms at 1000, a request at 1000 is accepted and one at 1001 refused. An invitation
  // already marked "expiree" has no branch above, but its past date brings it back here.
  if (const auto expiration = entier_de(*invitation, "expire_le_ms");
      expiration && *expiration > 0 && *expiration < maintenant) {
    (*invitation)["statut"] = "expiree";
    etat.invitations_modifiees = true;
    return refus(400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
  }
  const json* compte = compte_de_l_invitation(etat.comptes, *invitation);
  if (compte == nullptr) return refus(404, "Compte collaborateur associé introuvable.");
  if (!compte_actif(*compte)) return refus(403, "Ce compte collaborateur a été révoqué.");
  (*invitation)["statut"] = "reservee";
  etat.invitations_modifiees = true;
  return reponse_json(200, json{
                               {"ok", true},
                               {"identifiant", texte_de(*compte, "identifiant")},
                               {"nom_complet", texte_de(*compte, "nom_complet")},
                               {"role", texte_ou(*compte, "role", "operateur")},
                               {"premier_acces", est_vrai(*compte, "premier_acces")},
                               {"a_mot_de_passe", a_mot_de_passe(*compte)},
                               {"sel_hex", texte_de(*compte, "sel_hex")},
                           });
}

// Signs a guest in: account and waiting time, then secrets, first access, invitation and session.
// The checks that can refuse all come before the first change to accounts, invitations or
// sessions, so a refused request alters nothing but the failure counters.
ReponseHttp route_connexion(WifiState& etat, const DemandeApi& demande, std::int64_t maintenant) {
  const json& corps = demande.corps;
  const std::string identifiant = minuscules(rogner(texte_de(corps, "identifiant")));
  const std::string nouveau_sel = texte_de(corps, "nouveau_sel_hex");
  const std::string nouveau_pin = texte_de(corps, "nouveau_pin_hash_hex");
  const std::string nouveau_mdp = texte_de(corps, "nouveau_mdp_hash_hex");
  const std::string code_invite = rogner(texte_de(corps, "code_invite"));
  const json* appareil = membre(corps, "device_label");
  std::string nom_appareil = appareil != nullptr && appareil->is_string()
                                 ? premiers_caracteres(appareil->get<std::string>(), 80)
                                 : std::string("Appareil collaborateur");

  auto essai = compte_essaye(etat, identifiant, demande, maintenant,
                             refus(401, "Identifiant introuvable sur l'appareil maître."));
  if (auto* refus_essai = std::get_if<ReponseHttp>(&essai)) return std::move(*refus_essai);
  json* compte = std::get<json*>(essai);
  if (!compte_actif(*compte)) return refus(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  // The password is compared only when the PIN is right, so `pin_faux` is enough to tell the two
  // failures apart below.
  const bool pin_faux = !secrets_egaux(texte_de(corps, "pin_hash_hex"), texte_de(*compte, "pin_hash_hex"));
  if (pin_faux || (a_mot_de_passe(*compte) && !secrets_egaux(texte_de(corps, "mot_de_passe_hash_hex"),
                                                             texte_de(*compte, "mot_de_passe_hash_hex")))) {
    // Past a first failure, one text for both: otherwise the PIN could be
    // found first and the password after it.
    const bool deja_surveille = etat.tentatives.surveille(identifiant, maintenant);
    // Recorded after `deja_surveille` is read, so that the wording depends on earlier failures and
    // not on this one.
    noter_echec(etat, identifiant, demande, maintenant);
    if (deja_surveille) return refus(401, "Code PIN ou mot de passe incorrect.");
    return refus(401, pin_faux ? "Code PIN incorrect." : "Mot de passe incorrect.");
  }
  if (est_vrai(*compte, "premier_acces")) {
    // The three values replace the old salt and hashes as one set, so a partial set is refused
    // before anything is written. The host receives hashes, so it can check presence but not the
    // lengths the message names.
    if (nouveau_sel.empty() || nouveau_pin.empty() || nouveau_mdp.empty()) {
      return refus(400,
                   "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et votre "
                   "nouveau PIN à 6 chiffres.");
    }
    (*compte)["sel_hex"] = nouveau_sel;
    (*compte)["pin_hash_hex"] = nouveau_pin;
    (*compte)["mot_de_passe_hash_hex"] = nouveau_mdp;
    (*compte)["premier_acces"] = false;
    etat.comptes_modifies = true;
  }
  if (!code_invite.empty()) {
    // Every invitation carrying the code is consumed, not just the first. A code that matches none
    // is ignored: the secrets have already let the guest in.
    for (json& invitation : etat.invitations) {
      if (!invitation.is_object() || texte_de(invitation, "code") != code_invite) continue;
      invitation["statut"] = "consommee";
      etat.invitations_modifiees = true;
    }
  }
  // Runs before the new session joins the list, so the one being created cannot be dropped by it.
  borner_sessions(etat, texte_de(*compte, "id"), maintenant);
  json session = nouvelle_session(*compte, std::move(nom_appareil), maintenant);
  const std::string jeton = session["token"];
  etat.sessions.push_back(std::move(session));
  etat.tentatives.succes(identifiant);
  // One save, made once the account, invitation, session and counter changes are all in place.
  sauver_etat_wifi(etat);
  // The guest receives vue_compte and not the stored account, which holds the salt and the hashes.
  return reponse_json(200, json{
                               {"ok", true},
                               {"token", jeton},
                               {"compte", vue_compte(*compte)},
                               {"structure", etat.structure},
                               {"revision", etat.revision},
                           });
}

ReponseHttp route_deconnexion(WifiState& etat, const DemandeApi& demande, std::int64_t) {
  // Without a session to end there is nothing to write: any device could
  // otherwise make the host rewrite its file, lock held, without end.
  if (revoquer_jeton(etat, demande.jeton)) sauver_etat_wifi(etat);
  // The answer is the same whether or not the token matched a session.
  return reponse_json(200, json{{"ok", true}});
}

}  // namespace veldor::lan
