import { beforeEach, describe, expect, it } from "vitest";
import { catalogueModules } from "../catalogue";
import { etatVueModule, lireEtatVue, memoriserEtatVue, ouvrirListeFiltree } from "./etatVue";

const [voeux, pieces] = catalogueModules;
if (!voeux || !pieces) throw new Error("catalogue incomplet");

describe("etatVueModule", () => {
  beforeEach(() => etatVueModule.clear());

  it("part du tri du module à la première visite", () => {
    expect(lireEtatVue(voeux)).toEqual({
      recherche: "",
      filtreStatut: "TOUS",
      triColonne: "date_limite",
      triSens: "asc",
      scrollY: 0,
    });
  });

  it("rend ce qui a été mémorisé pour ce module seulement, sans partager l'objet", () => {
    const etat = { recherche: "lyon", filtreStatut: "Accepté", triColonne: "code_voeu", triSens: "desc", scrollY: 420 } as const;
    memoriserEtatVue(voeux.id, { ...etat });
    const lu = lireEtatVue(voeux);
    expect(lu).toEqual(etat);
    lu.recherche = "changé";
    expect(lireEtatVue(voeux).recherche).toBe("lyon");
    expect(lireEtatVue(pieces).recherche).toBe("");
  });

  it("ouvre la liste sur un filtre sans recherche ni défilement, le tri mémorisé gardé", () => {
    memoriserEtatVue(voeux.id, { recherche: "lyon", filtreStatut: "Accepté", triColonne: "code_voeu", triSens: "desc", scrollY: 420 });
    ouvrirListeFiltree(voeux, "etape:termine");
    ouvrirListeFiltree(pieces, "etape:aFaire");
    expect(lireEtatVue(voeux)).toEqual({ recherche: "", filtreStatut: "etape:termine", triColonne: "code_voeu", triSens: "desc", scrollY: 0 });
    expect(lireEtatVue(pieces)).toMatchObject({ filtreStatut: "etape:aFaire", triColonne: "date_echeance" });
  });
});
