// The key that ties the bridge to the main frame: fresh at each run, carried
// by the injected script, and required in front of every call.
#include "socle/plateforme/script_pont.hpp"

#include <gtest/gtest.h>

using namespace veldor::plateforme;

TEST(ClePont, NeuveAChaqueLancementEtPorteeParLeScript) {
  const std::string cle = nouvelle_cle_pont();
  EXPECT_EQ(cle.size(), 32u);
  // Lower-case hexadecimal digits contain no quote, backslash or line end, so the key fits between
  // quotes in the script and the line end after it in a message marks its limit without doubt.
  EXPECT_EQ(cle.find_first_not_of("0123456789abcdef"), std::string::npos) << cle;
  EXPECT_NE(nouvelle_cle_pont(), cle);

  const std::string script = script_pont_avec_cle(cle);
  EXPECT_NE(script.find("const cle = \"" + cle + "\";"), std::string::npos);
  // No placeholder may remain, or part of the script would work with a text that is not the key.
  EXPECT_EQ(script.find("__CLE_PONT__"), std::string::npos);
}

TEST(ClePont, SeulUnAppelPrecedeDeLaCleEstTransmis) {
  const std::string cle = "0123456789abcdef0123456789abcdef";
  const std::string appel = R"({"commande":"etat_serveur_wifi","args":{}})";
  // An accepted message is the key, one "\n", then the call, and what comes back is the call
  // without that prefix.
  EXPECT_EQ(appel_du_cadre_principal(cle + "\n" + appel, cle), appel);
  const struct {
    std::string message;
    const char* pourquoi;
  } refuses[] = {
      {appel, "sans clé"},
      {"ffffffffffffffffffffffffffffffff\n" + appel, "une autre clé"},
      {cle + appel, "sans fin de ligne après la clé"},
      {cle.substr(0, 31) + "\n" + appel, "clé tronquée"},
      {cle + "\n", "clé seule"},
      {"", "message vide"},
  };
  for (const auto& cas : refuses) EXPECT_FALSE(appel_du_cadre_principal(cas.message, cle)) << cas.pourquoi;
  // With an empty key, a message that starts with "\n" would match the expected form, so an empty
  // key must refuse everything.
  EXPECT_FALSE(appel_du_cadre_principal("\n" + appel, "")) << "clé vide";
}
