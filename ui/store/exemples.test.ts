import { beforeEach, describe, expect, it } from "vitest";
import { catalogueModules, evaluerIndicateurs } from "../catalogue";
import { repartirDeZero } from "./baseDeTest";
import { genererExemples, effacerExemples } from "./exemples";
import { enregistrerFiche, supprimerFiches } from "./fiches";
import { lireDerniersJournal } from "./journal";
import { lireFiche, lireTable } from "./lectures";
import { lireTombstones } from "./tombstones";

beforeEach(repartirDeZero);

describe("genererExemples", () => {
  it("stores the fifteen samples with their common fields and one journal entry", async () => {
    expect(await genererExemples("julie")).toBe(15);
    for (const module of catalogueModules) {
      const fiches = await lireTable(module.table);
      expect(fiches.map((fiche) => fiche.id).sort()).toEqual([1, 2, 3].map((n) => `ex-${module.id}-${n}`));
      for (const fiche of fiches) {
        expect(fiche).toMatchObject({
          op_uuid: `op-${fiche.id}`,
          version_enregistrement: 1,
          est_exemple: true,
          est_formation: false,
        });
        expect(fiche.modifie_le).toBe(fiche.cree_le);
      }
    }
    expect(await lireFiche("visa_logement", "ex-module4-1")).toMatchObject({
      code_demarche: "VIS-ORV-301",
      montant_attendu: 4850000,
      montant_verse: 3200000,
      reste_a_payer: 1650000,
    });
    expect(await lireDerniersJournal()).toMatchObject([
      { utilisateur: "julie", action: "GENERATION_EXEMPLES", cible: "tous_modules", details: "nb=15" },
    ]);
  });

  it("gives the stated indicator values over the samples", async () => {
    await genererExemples("julie");
    const valeurs = await Promise.all(
      catalogueModules.map(async (module) => evaluerIndicateurs(module, await lireTable(module.table))),
    );
    expect(valeurs).toEqual([
      [0, 525000, 1, 3],
      [90000, 0, 1, 3],
      [125000, 65000, 1, 3],
      [3350000, 1918000, 0, 3],
      [3500000, 143000, 3357000, 2],
    ]);
  });

  it("creates only the missing samples on a later run, and journals it even when none", async () => {
    await genererExemples("julie");
    expect(await genererExemples("julie")).toBe(0);
    expect((await lireDerniersJournal())[0]).toMatchObject({ action: "GENERATION_EXEMPLES", details: "nb=0" });
    await supprimerFiches("pieces_dossier", ["ex-module2-2"], "julie");
    expect(await genererExemples("julie")).toBe(1);
    expect(await lireFiche("pieces_dossier", "ex-module2-2")).toBeDefined();
  });
});

describe("effacerExemples", () => {
  it("removes the samples only, without tombstones, and journals the count", async () => {
    await enregistrerFiche("budget_campus", { id: "reelle", designation: "Loyer" }, "julie");
    await enregistrerFiche("budget_campus", { id: "ancienne", est_exemple: undefined }, "julie");
    await genererExemples("julie");
    expect(await effacerExemples("paul")).toBe(15);
    expect((await lireTable("budget_campus")).map((fiche) => fiche.id).sort()).toEqual(["ancienne", "reelle"]);
    for (const module of catalogueModules.slice(0, 4)) expect(await lireTable(module.table)).toEqual([]);
    expect(await lireTombstones()).toEqual([]);
    expect((await lireDerniersJournal())[0]).toMatchObject({
      utilisateur: "paul",
      action: "EFFACEMENT_EXEMPLES",
      cible: "tous_modules",
      details: "nb=15",
    });
  });
});
