import { describe, expect, it } from "vitest";
import { catalogueModules, type DefinitionModule } from "../catalogue";
import { fusionnerStructure } from "../shell/structure";
import { descriptionFicheVierge } from "./ficheVierge";

const [module1] = catalogueModules as [DefinitionModule];
const structure = fusionnerStructure({});

describe("fiche de saisie vierge", () => {
  it.each([
    [
      "portrait",
      ["Repère", "Code vœu", "Université & Ville", "Formation visée", "Procédure EEF", "Date limite dépôt", "Reporté", "Réf. app"],
      12,
    ],
    [
      "landscape",
      [
        "Repère",
        "Code vœu",
        "Université & Ville",
        "Formation visée",
        "Procédure EEF",
        "Date limite dépôt",
        "Frais scolarité / CVEC",
        "Acompte versé",
        "Statut vœu",
        "Reporté",
        "Réf. app",
      ],
      10,
    ],
  ] as const)("%s : colonnes sans champ calculé, lignes numérotées", (orientation, entetes, lignes) => {
    const doc = descriptionFicheVierge(module1, structure, orientation, new Date(2026, 0, 2));
    expect(doc.entetes).toEqual(entetes);
    expect(doc.lignes).toHaveLength(lignes);
    expect(doc.lignes.at(-1)).toEqual([String(lignes), ...entetes.slice(1, -2).map(() => ""), "[ ]", ""]);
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
