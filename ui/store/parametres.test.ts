import { beforeEach, expect, it } from "vitest";
import { repartirDeZero } from "./baseDeTest";
import { lireDerniersJournal } from "./journal";
import { lireParametre } from "./lectures";
import { stockerStructure } from "./parametres";

beforeEach(repartirDeZero);

it("stores the settings whole under « structure » and journals the organisation name", async () => {
  expect(await lireParametre("structure")).toBeUndefined();
  const structure = { nomOrganisme: "Lycée Savorgnan", devise: "FCFA", niveaux: ["Direction"] };
  await stockerStructure(structure, "julie");
  await stockerStructure({ ...structure, devise: "CDF" }, "julie");
  expect(await lireParametre("structure")).toEqual({ ...structure, devise: "CDF" });
  expect(await lireDerniersJournal()).toMatchObject([
    { utilisateur: "julie", action: "MAJ_PARAMETRES", cible: "structure", details: "Lycée Savorgnan" },
    { utilisateur: "julie", action: "MAJ_PARAMETRES", cible: "structure", details: "Lycée Savorgnan" },
  ]);
});
