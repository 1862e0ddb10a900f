// A delta applies only to the copy it was made for; otherwise nothing
// changes and the owner pushes the whole snapshot.
#include "donnees_essai.hpp"
#include "lan/snapshot.hpp"

using namespace essai;

TEST(Delta, SeulementSurLaCopieDontIlPart) {
  lan::WifiState etat;
  lan::appliquer_snapshot(etat, snapshot_essai());
  const std::int64_t copie = static_cast<std::int64_t>(etat.revision);
  const json fiche{{"id", "v0"}, {"ville", "Brest"}};
  const auto delta = [&](const json& base) {
    json d{{"tables", {{"voeux_universites", {{"fiches", json::array({fiche})}}}}}};
    if (!base.is_null()) d["base"] = base;
    return d;
  };
  const json avant = etat.tables;
  for (const auto& [nom, base] : {std::pair{"sans base", json()}, std::pair{"base ancienne", json(copie - 1)},
                                  std::pair{"base à venir", json(copie + 1)}, std::pair{"base en texte", json(std::to_string(copie))}}) {
    EXPECT_FALSE(lan::appliquer_delta(etat, delta(base))) << nom;
    EXPECT_EQ(etat.tables, avant) << nom;
    EXPECT_EQ(etat.revision, static_cast<std::uint64_t>(copie)) << nom;
  }
  ASSERT_TRUE(lan::appliquer_delta(etat, delta(copie)));
  EXPECT_EQ(etat.tables["voeux_universites"][0], fiche);  // "v0" goes before "v1", as the owner's store orders them
  // Applied once: the next delta must name the copy it left.
  EXPECT_FALSE(lan::appliquer_delta(etat, delta(copie)));
  EXPECT_TRUE(lan::appliquer_delta(etat, delta(static_cast<std::int64_t>(etat.revision))));
}
