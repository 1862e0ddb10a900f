import { describe, expect, it } from "vitest";
import { catalogueModules, type Fiche } from "../catalogue";
import { filtrerFiches, normaliserRecherche, TOUS_LES_STATUTS } from "./recherche";

const [voeux] = catalogueModules;
if (!voeux) throw new Error("catalogue vide");

function fiche(id: string, valeurs: Record<string, unknown>): Fiche {
  return {
    id,
    op_uuid: `op-${id}`,
    version_enregistrement: 1,
    cree_le: "2026-01-01T00:00:00.000Z",
    modifie_le: "2026-01-01T00:00:00.000Z",
    est_exemple: false,
    est_formation: false,
    ...valeurs,
  };
}

const fiches = [
  fiche("a1", { formation_visee: "Master Étudiant Élève", statut: "Accepté", montant_attendu: 185000 }),
  fiche("b2", { formation_visee: "Licence ŒUVRE", statut: "Refusé", observations: null }),
  fiche("c3", { formation_visee: "Doctorat", statut: "Accepté", etablissement_ville: undefined }),
];

const ids = (liste: readonly Fiche[]) => liste.map((f) => f.id);

describe("normaliserRecherche", () => {
  it.each([
    ["  Étudiant ", "etudiant"],
    ["ÇA Ñ", "ca n"],
    ["   ", ""],
  ])("%j → %j", (saisie, attendu) => {
    expect(normaliserRecherche(saisie)).toBe(attendu);
  });
});

describe("filtrerFiches", () => {
  it.each([
    ["etudiant", ["a1"]],
    ["ELEVE", ["a1"]],
    ["  accepte ", ["a1", "c3"]],
    ["185000", ["a1"]],
    ["c3", ["c3"]],
    ["op-b2", ["b2"]],
    ["œuvre", ["b2"]],
    ["", ["a1", "b2", "c3"]],
    ["introuvable", []],
  ])("la recherche %j garde %j", (recherche, attendu) => {
    expect(ids(filtrerFiches(fiches, voeux, recherche, TOUS_LES_STATUTS))).toEqual(attendu);
  });

  it("le filtre de statut compare exactement, puis la recherche s'applique", () => {
    expect(ids(filtrerFiches(fiches, voeux, "", "Accepté"))).toEqual(["a1", "c3"]);
    expect(ids(filtrerFiches(fiches, voeux, "doctorat", "Accepté"))).toEqual(["c3"]);
    expect(ids(filtrerFiches(fiches, voeux, "", "accepté"))).toEqual([]);
  });

  it("une valeur absente ne fait pas trouver les mots « null » ou « undefined »", () => {
    expect(ids(filtrerFiches(fiches, voeux, "null", TOUS_LES_STATUTS))).toEqual([]);
    expect(ids(filtrerFiches(fiches, voeux, "undefined", TOUS_LES_STATUTS))).toEqual([]);
  });

  it("un module sans champ statut ignore le filtre", () => {
    expect(ids(filtrerFiches(fiches, { champs: [] }, "", "Accepté"))).toEqual(["a1", "b2", "c3"]);
  });
});
