import { describe, expect, it } from "vitest";
import { catalogueModules, type DefinitionChamp, type DefinitionModule } from "../catalogue";
import { fusionnerStructure } from "../socle/structure";
import { descriptionFicheVierge } from "./ficheVierge";

const [module1] = catalogueModules as [DefinitionModule];
const structure = fusionnerStructure({});

/** Ten fields, the third one computed. */
const champs: DefinitionChamp[] = Array.from({ length: 10 }, (_, i) => ({
  cle: `c${i + 1}`,
  libelle: `L${i + 1}`,
  type: i === 2 ? "calcule" : "texte",
}));
const moduleDix: DefinitionModule = { ...module1, champs };

describe("fiche de saisie vierge", () => {
  it.each([
    ["portrait", ["L1", "L2", "L4", "L5", "L6"], 12],
    ["landscape", ["L1", "L2", "L4", "L5", "L6", "L7", "L8", "L9"], 10],
  ] as const)("%s : colonnes sans champ calculé, lignes numérotées", (orientation, libelles, lignes) => {
    const doc = descriptionFicheVierge(moduleDix, structure, orientation, new Date(2026, 0, 2));
    expect(doc.entetes).toEqual(["Repère", ...libelles, "Reporté", "Réf. app"]);
    expect(doc.lignes).toHaveLength(lignes);
    expect(doc.lignes[0]).toEqual(["1", ...libelles.map(() => ""), "[ ]", ""]);
    expect(doc.lignes.at(-1)?.[0]).toBe(String(lignes));
  });

  it("titre, date du jour, sans référence ni signature, tout à gauche en densité normale", () => {
    const doc = descriptionFicheVierge(module1, structure, "portrait", new Date(2026, 0, 2));
    expect(doc).toMatchObject({
      titre: "Fiche de saisie vierge — Vœux d'universités et admissions",
      dateDocument: "02/01/2026",
      signable: false,
      densiteTableau: "normal",
      orientation: "portrait",
    });
    expect(doc.reference).toBeUndefined();
    expect(new Set(doc.alignements)).toEqual(new Set(["left"]));
  });
});
