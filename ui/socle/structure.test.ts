import { describe, expect, it } from "vitest";
import { delaiRelance, fusionnerStructure, structureParDefaut, structurePourPays } from "./structure";

describe("fusionnerStructure", () => {
  it.each([undefined, null, "texte", 42, ["liste"]])("gives the defaults for %s", (stockee) => {
    expect(fusionnerStructure(stockee)).toEqual(structureParDefaut);
  });

  it("fills the fields an older record lacks and keeps the stored ones", () => {
    const fusionnee = fusionnerStructure({ nomOrganisme: "Lycée Savorgnan", villeSignature: "Pointe-Noire", apposerCachet: true });
    expect(fusionnee).toMatchObject({
      nomOrganisme: "Lycée Savorgnan",
      villeSignature: "Pointe-Noire",
      apposerCachet: true,
      paysCode: "CG",
      devise: "FCFA",
      signataireFonction: "Le Responsable",
      mentionsDroite: "République du Congo\nDevise : FCFA (XAF)",
      niveaux: [],
    });
    expect(fusionnee).not.toHaveProperty("logoDataUrl");
  });

  it("keeps an empty name as stored (only the assistant replaces it)", () => {
    expect(fusionnerStructure({ nomOrganisme: "" }).nomOrganisme).toBe("");
  });

  it("treats a known field of the wrong type as missing but keeps unknown fields", () => {
    const fusionnee = fusionnerStructure({ nomOrganisme: 12, afficherLogo: "oui", niveaux: [1], champFutur: "x" });
    expect(fusionnee).toMatchObject({ nomOrganisme: "Mon Entreprise", afficherLogo: false, niveaux: [], champFutur: "x" });
  });

  it.each([
    [{ module1: 10, module4: 45 }, 10, 45],
    [{ module1: 0 }, 21, 21],
    [{ module1: 366 }, 21, 21],
    [{ module1: 7.5 }, 21, 21],
    [{ module1: "10" }, 21, 21],
    [[10], 21, 21],
    [undefined, 21, 21],
  ])("reads the follow-up delays %j as %i days for vœux and %i for visa", (delaisRelance, voeux, visa) => {
    const fusionnee = fusionnerStructure(delaisRelance === undefined ? {} : { delaisRelance });
    expect([delaiRelance(fusionnee, "module1"), delaiRelance(fusionnee, "module4")]).toEqual([voeux, visa]);
  });

  it("never shares the default list with a result", () => {
    fusionnerStructure(undefined).niveaux.push("modifié");
    expect(structureParDefaut.niveaux).toEqual([]);
  });
});

describe("structurePourPays", () => {
  it.each([
    ["CD", "CD", "CDF", "République démocratique du Congo\nDevise : CDF (CDF)"],
    ["SN", "SN", "FCFA", "Sénégal\nDevise : FCFA (XOF)"],
    ["ZZ", "CG", "FCFA", "République du Congo\nDevise : FCFA (XAF)"],
  ])("%s sets code, currency and header mention", (code, paysCode, devise, mentionsDroite) => {
    const avant = { ...structureParDefaut, mentionsDroite: "texte saisi", niveaux: [] };
    expect(structurePourPays(avant, code)).toMatchObject({ paysCode, devise, mentionsDroite });
  });
});
