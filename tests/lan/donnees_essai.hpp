// The owner's snapshot used by the sharing API tests: one account per role,
// invitations in every status, two module tables.
#pragma once

#include "outils_essai.hpp"

namespace essai {

// The salt and hashes are plain texts derived from the identifier, not real digests. For "gerard"
// the PIN hash is "pin-gerard", which lets connecter rebuild what the server expects from the name
// alone.
inline json compte(const std::string& id, const std::string& identifiant, const std::string& role, bool actif = true) {
  return json{{"id", id},
              {"identifiant", identifiant},
              {"nom_complet", "Nom de " + identifiant},
              {"role", role},
              {"actif", actif},
              {"sel_hex", "sel-" + identifiant},
              {"pin_hash_hex", "pin-" + identifiant},
              {"mot_de_passe_hash_hex", "mdp-" + identifiant}};
}

inline json snapshot_essai() {
  // The role key is removed, not left empty, so that tests meet an account where it is absent.
  json sans_role = compte("c-sam", "sam", "");
  sans_role.erase("role");
  // The owner's account has a PIN hash but no password hash key.
  json proprietaire = compte("c-patron", "Patron", "proprietaire");
  proprietaire.erase("mot_de_passe_hash_hex");
  // An active account still marked for its first access; the invitation INV-OK is addressed to it.
  json nouveau = compte("c-nina", "nina", "operateur");
  nouveau["premier_acces"] = true;
  const auto invitation = [](const std::string& code, const std::string& collaborateur, const std::string& identifiant,
                             const std::string& statut, std::int64_t expire) {
    return json{{"code", code},
                {"collaborateur_id", collaborateur},
                {"identifiant", identifiant},
                {"statut", statut},
                {"expire_le_ms", expire}};
  };
  // 900,000 ms is 15 × 60 × 1000, counted from the instant where the test server's clock starts,
  // so a test passes the limit by moving that clock and not by waiting.
  const std::int64_t dans_15_min = instant_depart + 900'000;
  // Each invitation differs from INV-OK in its own way. INV-VIEILLE is still "active" but expired
  // 1 ms before the clock's start; INV-ORPHELINE points to an account that is not in the list;
  // INV-REMI points to an inactive one. INV-PAR-NOM has no collaborator id, so only the identifier
  // links it to an account, written "OLGA" where the account says "olga", and its expiry is 0.
  return json{
      {"app_nom", "VELDOR Orvanel Pro"},
      {"app_version", "1.0.1"},
      {"identifiant_paquet", "com.veldor.orvanel"},
      {"structure", {{"nomOrganisme", "Lycée Saint-Exupéry"}, {"devise", "EUR"}}},
      {"comptes",
       {compte("c-gerard", "gerard", "gestionnaire"), compte("c-olga", "olga", "operateur"),
        compte("c-lea", "lea", "lecteur"), proprietaire, compte("c-remi", "remi", "operateur", false), nouveau,
        sans_role}},
      {"invitations",
       {invitation("INV-OK", "c-nina", "nina", "active", dans_15_min),
        invitation("INV-UTILISEE", "c-olga", "olga", "consommee", dans_15_min),
        invitation("INV-ANNULEE", "c-olga", "olga", "annulee", dans_15_min),
        invitation("INV-VIEILLE", "c-olga", "olga", "active", instant_depart - 1),
        invitation("INV-ORPHELINE", "c-personne", "personne", "active", dans_15_min),
        invitation("INV-REMI", "c-remi", "remi", "active", dans_15_min),
        invitation("INV-PAR-NOM", "", "OLGA", "active", 0)}},
      {"tables",
       {{"voeux_universites",
         {{{"id", "v1"},
           {"ville", "Lyon"},
           {"version_enregistrement", 5},
           {"op_uuid", "op-v1"},
           {"cree_le", "2026-01-01T00:00:00.000Z"}}}},
        {"visas", json::array()}}},
      {"tombstones",
       {{{"table", "visas"}, {"id", "vis-9"}, {"deleted_at", "2026-02-01T00:00:00.000Z"}, {"deleted_by", "x"}}}},
  };
}

// Signs `identifiant` in (its PIN and password hashes are "pin-…" and "mdp-…") and answers the token.
inline std::string connecter(const ServeurEssai& serveur, const std::string& identifiant) {
  const auto reponse = serveur.post("/api/wifi/login", json{{"identifiant", identifiant},
                                                            {"pin_hash_hex", "pin-" + identifiant},
                                                            {"mot_de_passe_hash_hex", "mdp-" + identifiant}});
  // A refused sign-in marks the test as failed but does not stop it; a JSON object without a token
  // then gives an empty string, and later requests go out without an Authorization header.
  EXPECT_EQ(reponse.code, 200) << reponse.corps;
  return reponse.corps_json().value("token", "");
}

}  // namespace essai
