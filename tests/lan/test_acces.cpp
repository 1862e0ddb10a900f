// Information, salt, invitations, sign-in and sessions of the sharing API.
#include "donnees_essai.hpp"
#include "lan/commandes_wifi.hpp"

using namespace essai;

namespace {

// An answer without the field gives a readable placeholder, so an unexpected success shows up as a
// text mismatch.
std::string erreur(const ReponseLue& reponse) { return reponse.corps_json().value("erreur", "(pas d'erreur)"); }

// Reads the server's state directly, under the lock that guards it, and returns a copy that stays
// valid once the lock is released. An unknown code gives null, whose "statut" is null too, so the
// caller's comparison fails instead of throwing.
json invitation(ServeurEssai& serveur, const std::string& code) {
  std::lock_guard verrou(serveur.runtime().verrou);
  for (const json& i : serveur.runtime().etat.invitations) {
    if (i["code"] == code) return i;
  }
  return json();
}

// Goes through the owner's status command, so the list depends on the server's clock: a session
// idle for too long is absent from it even before a request has revoked it.
json sessions_actives(ServeurEssai& serveur) {
  return resultat_json(lan::etat_serveur_wifi(serveur.runtime()))["sessions"];
}

}  // namespace

TEST(Information, AvantEtApresLePremierSnapshot) {
  ServeurEssai serveur(nullptr);
  // Compared as raw text, which pins the order of the keys and the defaults served while no
  // snapshot has arrived. The revision is 1 here and 2 after the push below.
  EXPECT_EQ(
      serveur.get("/api/wifi/info").corps,
      R"({"app_nom":"VELDOR","app_version":"1.2.0","mode_principal":true,"revision":1,"structure_nom":"Mon Entreprise"})");
  serveur.pousser(snapshot_essai());
  EXPECT_EQ(serveur.get("/api/wifi/info").corps_json(), (json{{"app_nom", "VELDOR Orvanel Pro"},
                                                              {"app_version", "1.0.1"},
                                                              {"mode_principal", true},
                                                              {"revision", 2},
                                                              {"structure_nom", "Lycée Saint-Exupéry"}}));
}

// The identifier is percent-decoded, "+" counts as a space, outer spaces are trimmed and case is
// ignored. When the parameter is repeated the first one wins: "+Gerard+" is used and nina ignored.
// The parameter's own name is case-sensitive, so "Identifiant=gerard" is answered like an unknown
// account.
TEST(Sel, SelonLIdentifiant) {
  ServeurEssai serveur(snapshot_essai());
  struct Cas {
    std::string requete;
    int code;
    json corps;
  };
  const json gerard{{"ok", true}, {"sel_hex", "sel-gerard"}, {"a_mot_de_passe", true}, {"premier_acces", false}};
  const Cas cas[] = {
      {"identifiant=gerard", 200, gerard},
      {"x=1&identifiant=%20GERARD%20", 200, gerard},
      {"identifiant=+Gerard+&identifiant=nina", 200, gerard},
      {"identifiant=nina",
       200,
       {{"ok", true}, {"sel_hex", "sel-nina"}, {"a_mot_de_passe", true}, {"premier_acces", true}}},
      {"identifiant=patron",
       200,
       {{"ok", true}, {"sel_hex", "sel-Patron"}, {"a_mot_de_passe", false}, {"premier_acces", false}}},
      {"identifiant=remi", 403, {{"ok", false}, {"erreur", "Ce compte a été révoqué par le Propriétaire."}}},
      {"identifiant=inconnu",
       404,
       {{"ok", false}, {"erreur", "Identifiant collaborateur introuvable sur l'appareil maître."}}},
      {"Identifiant=gerard",
       404,
       {{"ok", false}, {"erreur", "Identifiant collaborateur introuvable sur l'appareil maître."}}},
  };
  for (const Cas& c : cas) {
    const auto reponse = serveur.get("/api/wifi/salt?" + c.requete);
    EXPECT_EQ(reponse.code, c.code) << c.requete;
    EXPECT_EQ(reponse.corps_json(), c.corps) << c.requete;
  }
}

// Case folding has to reach past ASCII: %C3%89 is É and %C3%A9 is é, so the three requests are the
// name in capitals, in small letters and as stored. Folding only A to Z would miss the first two.
TEST(Sel, IdentifiantAccentueQuelleQueSoitLaCasse) {
  json snapshot = snapshot_essai();
  snapshot["comptes"].push_back(compte("c-eloise", "Éloïse", "operateur"));
  ServeurEssai serveur(snapshot);
  for (const std::string identifiant : {"%C3%89LO%C3%8FSE", "%C3%A9lo%C3%AFse", "%C3%89lo%C3%AFse"}) {
    const auto reponse = serveur.get("/api/wifi/salt?identifiant=" + identifiant);
    EXPECT_EQ(reponse.code, 200) << identifiant;
    EXPECT_EQ(reponse.corps_json().value("sel_hex", ""), "sel-Éloïse") << identifiant;
  }
}

TEST(Rejoindre, StatutsDesInvitations) {
  ServeurEssai serveur(snapshot_essai());
  // The first four refusals come from the invitation itself, the last two from the account it
  // points to, once the invitation has been found usable.
  const std::pair<std::string, std::pair<int, std::string>> refus[] = {
      {"INCONNU", {404, "Code d'invitation introuvable sur l'appareil maître."}},
      {"INV-UTILISEE", {400, "Cette invitation a déjà été utilisée."}},
      {"INV-ANNULEE", {400, "Cette invitation a été annulée."}},
      {"INV-VIEILLE", {400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire."}},
      {"INV-ORPHELINE", {404, "Compte collaborateur associé introuvable."}},
      {"INV-REMI", {403, "Ce compte collaborateur a été révoqué."}},
  };
  for (const auto& [code, attendu] : refus) {
    const auto reponse = serveur.post("/api/wifi/rejoindre", json{{"code", code}, {"device_label", "Tél"}});
    EXPECT_EQ(reponse.code, attendu.first) << code;
    EXPECT_EQ(erreur(reponse), attendu.second) << code;
  }
  // Refusing an outdated invitation also writes its new status into the state. A refusal caused by
  // the account leaves the invitation untouched, hence INV-REMI still active.
  EXPECT_EQ(invitation(serveur, "INV-VIEILLE")["statut"], "expiree");
  EXPECT_EQ(invitation(serveur, "INV-REMI")["statut"], "active");

  // The code is trimmed before the lookup. Joining only reserves the invitation; it is consumed
  // later, by the sign-in that carries its code.
  const auto reponse = serveur.post("/api/wifi/rejoindre", json{{"code", "  INV-OK "}});
  EXPECT_EQ(reponse.code, 200);
  EXPECT_EQ(reponse.corps_json(), (json{{"ok", true},
                                        {"identifiant", "nina"},
                                        {"nom_complet", "Nom de nina"},
                                        {"role", "operateur"},
                                        {"premier_acces", true},
                                        {"a_mot_de_passe", true},
                                        {"sel_hex", "sel-nina"}}));
  EXPECT_EQ(invitation(serveur, "INV-OK")["statut"], "reservee");
  // Found by identifier when the account id does not match; a reserved one can be joined again.
  EXPECT_EQ(serveur.post("/api/wifi/rejoindre", json{{"code", "INV-PAR-NOM"}}).corps_json()["identifiant"], "olga");
  EXPECT_EQ(serveur.post("/api/wifi/rejoindre", json{{"code", "INV-OK"}}).code, 200);
  // A body that is not JSON counts as an empty object.
  EXPECT_EQ(requete(serveur.port(), "POST", "/api/wifi/rejoindre", "{code:").code, 404);

  // The changed statuses are handed over to the owner once: this pull carries the invitations as
  // an array, and the next one, with nothing new to report, carries null.
  const json tirage = serveur.tirer();
  ASSERT_TRUE(tirage["invitations_maj"].is_array());
  EXPECT_EQ(tirage["invitations_maj"][3]["statut"], "expiree");
  EXPECT_TRUE(serveur.tirer()["invitations_maj"].is_null());
}

// The checks run in a fixed order: account known, account active, PIN, password, then the new
// secrets of a first access. Each case passes the earlier checks and fails one: remi sends his
// right PIN and still gets 403, and gerard's wrong PIN is reported although his password is right.
TEST(Connexion, RefusDansLOrdre) {
  ServeurEssai serveur(snapshot_essai());
  struct Cas {
    json corps;
    int code;
    std::string erreur;
  };
  // The PIN hash must match in full: "pin-gerarD" differs in its last character only and
  // "pin-gerar" is a mere prefix. The number 12 is a wrong PIN rather than a malformed request.
  // Nina's old secrets are right, but her new password hash is missing, so the first access is
  // refused as a whole.
  const Cas cas[] = {
      {{{"identifiant", "inconnu"}}, 401, "Identifiant introuvable sur l'appareil maître."},
      {{{"identifiant", "remi"}, {"pin_hash_hex", "pin-remi"}},
       403,
       "Ce compte collaborateur a été révoqué par le Propriétaire."},
      {{{"identifiant", "gerard"}, {"pin_hash_hex", "pin-gerarD"}, {"mot_de_passe_hash_hex", "mdp-gerard"}},
       401,
       "Code PIN incorrect."},
      {{{"identifiant", "gerard"}, {"pin_hash_hex", "pin-gerar"}}, 401, "Code PIN incorrect."},
      {{{"identifiant", "gerard"}, {"pin_hash_hex", 12}}, 401, "Code PIN incorrect."},
      {{{"identifiant", "gerard"}, {"pin_hash_hex", "pin-gerard"}}, 401, "Mot de passe incorrect."},
      {{{"identifiant", "gerard"}, {"pin_hash_hex", "pin-gerard"}, {"mot_de_passe_hash_hex", "mdp-x"}},
       401,
       "Mot de passe incorrect."},
      {{{"identifiant", "nina"},
        {"pin_hash_hex", "pin-nina"},
        {"mot_de_passe_hash_hex", "mdp-nina"},
        {"nouveau_sel_hex", "s2"},
        {"nouveau_pin_hash_hex", "p2"}},
       400,
       "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et votre nouveau PIN à "
       "6 chiffres."},
  };
  for (const Cas& c : cas) {
    const auto reponse = serveur.post("/api/wifi/login", c.corps);
    EXPECT_EQ(reponse.code, c.code) << c.corps.dump();
    EXPECT_EQ(erreur(reponse), c.erreur) << c.corps.dump();
    // Each case as a first failure: past one, refusals of an identifier read alike.
    lan::lever_blocage_wifi(serveur.runtime(), c.corps["identifiant"].get<std::string>());
    // Failures are held against the address as well as the identifier, and all the cases come from
    // loopback; lifting only the identifier would let them add up.
    lan::lever_blocage_wifi(serveur.runtime(), "127.0.0.1");
  }
  // A refusal leaves nothing behind: no session, and no account change for the owner to pull.
  EXPECT_TRUE(sessions_actives(serveur).empty());
  EXPECT_FALSE(serveur.tirer()["comptes_maj"].is_array());
}

TEST(Connexion, SessionCreeeEtCompteSansSecrets) {
  ServeurEssai serveur(snapshot_essai());
  // The label has 82 characters, 79 "e" and three accented letters. The session keeps 80 of them,
  // ending in a whole "é", which makes 81 bytes: the limit counts characters, so it cannot cut a
  // letter in two.
  const auto reponse = serveur.post("/api/wifi/login", json{{"identifiant", "  PATRON "},
                                                            {"pin_hash_hex", "pin-Patron"},
                                                            {"device_label", std::string(79, 'e') + "éèà"}});
  ASSERT_EQ(reponse.code, 200) << reponse.corps;
  const json corps = reponse.corps_json();
  const std::string jeton = corps["token"];
  EXPECT_EQ(jeton.size(), 64u);
  EXPECT_EQ(jeton.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The whole object is compared, so a salt or a hash slipping into the answer would fail the
  // test.
  EXPECT_EQ(corps["compte"], (json{{"id", "c-patron"},
                                   {"identifiant", "Patron"},
                                   {"nom_complet", "Nom de Patron"},
                                   {"role", "proprietaire"},
                                   {"actif", true}}));
  EXPECT_EQ(corps["structure"]["nomOrganisme"], "Lycée Saint-Exupéry");
  // Still the revision left by the first snapshot: signing in does not raise it.
  EXPECT_EQ(corps["revision"], 2);

  const std::string autre = connecter(serveur, "sam");
  EXPECT_NE(autre, jeton);
  const json sessions = sessions_actives(serveur);
  ASSERT_EQ(sessions.size(), 2u);
  // Both times equal the starting instant because the test clock moves only when told to. The
  // expiry is 24 × 3600 × 1000 = 86,400,000 ms later.
  EXPECT_EQ(sessions[0], (json{{"token", jeton},
                               {"compte_id", "c-patron"},
                               {"identifiant", "Patron"},
                               {"nom_complet", "Nom de Patron"},
                               {"role", "proprietaire"},
                               {"device_label", std::string(79, 'e') + "é"},
                               {"cree_le_ms", instant_depart},
                               {"derniere_activite_ms", instant_depart},
                               {"expire_le_ms", instant_depart + 86'400'000},
                               {"revoquee", false}}));
  EXPECT_EQ(sessions[1]["role"], "operateur");
  EXPECT_EQ(sessions[1]["device_label"], "Appareil collaborateur");
}

// Nina signs in with her provisional secrets and sends their replacements in the same request. The
// new ones live only in the server until the owner pulls them, so the test pushes the same old
// snapshot twice, before and after the pull, and expects opposite results.
TEST(Connexion, PremierAccesRemplaceLesSecretsJusquAuTirage) {
  ServeurEssai serveur(snapshot_essai());
  const auto reponse = serveur.post("/api/wifi/login", json{{"identifiant", "nina"},
                                                            {"pin_hash_hex", "pin-nina"},
                                                            {"mot_de_passe_hash_hex", "mdp-nina"},
                                                            {"nouveau_sel_hex", "sel-neuf"},
                                                            {"nouveau_pin_hash_hex", "pin-neuf"},
                                                            {"nouveau_mdp_hash_hex", "mdp-neuf"},
                                                            {"code_invite", " INV-OK "}});
  ASSERT_EQ(reponse.code, 200) << reponse.corps;
  EXPECT_EQ(reponse.corps_json()["compte"]["premier_acces"], false);
  EXPECT_EQ(invitation(serveur, "INV-OK")["statut"], "consommee");
  // Unlike a reserved invitation, a consumed one cannot be joined again.
  EXPECT_EQ(erreur(serveur.post("/api/wifi/rejoindre", json{{"code", "INV-OK"}})),
            "Cette invitation a déjà été utilisée.");

  // The owner's pushes keep the new secrets and statuses until a pull hands them over.
  serveur.pousser(snapshot_essai());
  EXPECT_EQ(serveur.get("/api/wifi/salt?identifiant=nina").corps_json()["sel_hex"], "sel-neuf");
  EXPECT_EQ(invitation(serveur, "INV-OK")["statut"], "consommee");
  const json tirage = serveur.tirer();
  ASSERT_TRUE(tirage["comptes_maj"].is_array());
  // Only nina's account changed, yet she is found at index 5: the pull hands over the list of
  // accounts, not just the modified entry.
  EXPECT_EQ(tirage["comptes_maj"][5]["pin_hash_hex"], "pin-neuf");
  EXPECT_EQ(tirage["comptes_maj"][5]["premier_acces"], false);
  EXPECT_EQ(tirage["invitations_maj"][0]["statut"], "consommee");
  EXPECT_EQ(tirage["sessions"].size(), 1u);

  serveur.pousser(snapshot_essai());
  // After the pull the owner's data prevails again. This snapshot still holds the old secrets, so
  // they return; an owner must store what was pulled before pushing.
  EXPECT_EQ(serveur.get("/api/wifi/salt?identifiant=nina").corps_json()["sel_hex"], "sel-nina");
}

TEST(Sessions, JetonsManquantsInconnusEtEntetes) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot")), "Jeton de session manquant.");
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", std::string(64, 'a'))), "Session inconnue ou expirée.");
  EXPECT_EQ(serveur.get("/api/wifi/snapshot", std::string(64, 'a')).code, 401);
  // "Bearer" and "bearer" are both accepted, with extra spaces around the token, while "BEARER"
  // below is treated as if no token had been sent.
  const std::string entetes[] = {"Authorization: Bearer " + jeton, "Authorization: bearer " + jeton,
                                 "Authorization:    Bearer    " + jeton + "   "};
  for (const std::string& entete : entetes) {
    EXPECT_EQ(envoyer_brut(serveur.port(), "GET /api/wifi/snapshot HTTP/1.1\r\n" + entete + "\r\n\r\n").code, 200)
        << entete;
  }
  // Another scheme means a missing token. With the right scheme, a token one character short is
  // looked up and reported as unknown, so a partial match is not enough.
  const std::pair<std::string, std::string> sans_jeton[] = {
      {"Authorization: Basic Z2VyYXJkOnBpbg==", "Jeton de session manquant."},
      {"Authorization: BEARER " + jeton, "Jeton de session manquant."},
      {"Authorization: Bearer " + jeton.substr(0, 63), "Session inconnue ou expirée."},
  };
  for (const auto& [entete, message] : sans_jeton) {
    const auto reponse = envoyer_brut(serveur.port(), "GET /api/wifi/snapshot HTTP/1.1\r\n" + entete + "\r\n\r\n");
    EXPECT_EQ(reponse.code, 401) << entete;
    EXPECT_EQ(erreur(reponse), message) << entete;
  }
}

TEST(Sessions, CinqMinutesDInactiviteRevoquent) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "olga");
  // The limit is 300,000 ms since the last request, and the accepted request below restarts the
  // count from here.
  serveur.avancer(300'000);
  EXPECT_EQ(serveur.get("/api/wifi/snapshot", jeton).code, 200);  // exactly 5 minutes still counts
  serveur.avancer(299'999);
  // Listing the sessions is not activity: if it were, the 2 ms added next would not bring the idle
  // time to 300,001 ms and end the session.
  EXPECT_EQ(sessions_actives(serveur).size(), 1u);
  serveur.avancer(2);
  EXPECT_TRUE(sessions_actives(serveur).empty());
  // The listing just above already hid the session without revoking it, otherwise this message
  // would be the one for a revoked session. It is this request that marks it revoked.
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", jeton)), "Session expirée après 5 minutes d'inactivité.");
  // The clock is back at the last accepted request, with no idle time at all, so only the stored
  // mark can explain the refusal.
  serveur.avancer(-300'001);  // even back in time, it stays revoked
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", jeton)), "Session révoquée par le Propriétaire.");
}

TEST(Sessions, VingtQuatreHeuresAuPlus) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "olga");
  // 360 steps of 240,000 ms make exactly 24 hours, and the last request, right on the limit, is
  // still accepted. Each step stays under the five idle minutes, so inactivity cannot end the
  // session first.
  for (int i = 0; i < 360; ++i) {  // a request every 4 minutes for 24 hours
    serveur.avancer(240'000);
    ASSERT_EQ(serveur.get("/api/wifi/snapshot", jeton).code, 200) << i;
  }
  serveur.avancer(1);
  // One millisecond past the limit. The first refusal gives the real reason and revokes the
  // session, so the second one reports a revocation.
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", jeton)),
            "Session expirée (durée maximale de 24 heures atteinte).");
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", jeton)), "Session révoquée par le Propriétaire.");
}

TEST(Sessions, FinParLeProprietaireOuLInvite) {
  ServeurEssai serveur(snapshot_essai());
  const std::string olga = connecter(serveur, "olga");
  const std::string lea = connecter(serveur, "lea");
  const std::string gerard = connecter(serveur, "gerard");
  const std::string sam = connecter(serveur, "sam");

  json snapshot = snapshot_essai();
  // The order matters: once olga is erased the later accounts move down by one, and index 1 is lea
  // on the next line.
  snapshot["comptes"].erase(1);             // olga removed
  snapshot["comptes"][1]["actif"] = false;  // lea revoked
  // Pushing a snapshot ends the sessions of accounts that it lacks or marks inactive, before those
  // guests send anything.
  serveur.pousser(snapshot);
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", olga)), "Session révoquée par le Propriétaire.");
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", lea)), "Session révoquée par le Propriétaire.");

  EXPECT_EQ(serveur.post("/api/wifi/logout", json::object(), gerard).corps, R"({"ok":true})");
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", gerard)), "Session révoquée par le Propriétaire.");
  // Signing out without a token succeeds too, so a guest whose session is already lost gets no
  // error.
  EXPECT_EQ(serveur.post("/api/wifi/logout", json::object()).corps, R"({"ok":true})");

  // Holding json rather than an error means that the command found and accepted the token.
  EXPECT_TRUE(std::holds_alternative<json>(lan::revoquer_session_wifi(serveur.runtime(), sam)));
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", sam)), "Session révoquée par le Propriétaire.");
  EXPECT_TRUE(sessions_actives(serveur).empty());
}

// The accounts are edited in place, because a pushed snapshot would revoke the session by itself.
// This leaves a live session whose account is missing, then inactive, and exercises the check made
// on each request.
TEST(Sessions, CompteDisparuSansSnapshotDeComptes) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "olga");
  {
    std::lock_guard verrou(serveur.runtime().verrou);
    auto& comptes = serveur.runtime().etat.comptes;
    // Index 1 is olga. The block releases the lock before the next request, whose handling needs
    // the same state.
    comptes.erase(comptes.begin() + 1);
  }
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", jeton)), "Compte collaborateur introuvable.");
  {
    std::lock_guard verrou(serveur.runtime().verrou);
    // The account returns as inactive. The message that follows is about the account and not the
    // session, which shows that the earlier refusal for a missing account did not revoke it.
    serveur.runtime().etat.comptes.push_back(compte("c-olga", "olga", "operateur", false));
  }
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", jeton)), "Ce compte a été révoqué par le Propriétaire.");
  // Meeting an inactive account, on the other hand, did revoke the session, so the reason changes
  // on the second try.
  EXPECT_EQ(erreur(serveur.get("/api/wifi/snapshot", jeton)), "Session révoquée par le Propriétaire.");
}
