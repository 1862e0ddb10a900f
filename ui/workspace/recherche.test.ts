import { afterEach, describe, expect, it, vi } from "vitest";
import { catalogueModules, type Fiche } from "../catalogue";
import {
  filtreEtape,
  filtrerFiches,
  normaliserRecherche,
  normaliserTexte,
  preparerRechercheEnAttente,
  TOUS_LES_STATUTS,
} from "./recherche";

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

describe("normaliserTexte", () => {
  // ASCII text skips the decomposition: it must give what the decomposition gives.
  it.each(["Lyon 2026-03-01", "ABC def_GHI", "12/03/2026", "Étudiant Élève", "ŒUVRE ça", "İstanbul", "ΣΟΦΊΑ", ""])(
    "%j comme la décomposition complète",
    (texte) => {
      expect(normaliserTexte(texte)).toBe(texte.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase());
    },
  );
});

describe("preparerRechercheEnAttente", () => {
  afterEach(() => vi.useRealTimers());

  it("prépare pendant l'attente de la page, puis la recherche trouve les mêmes fiches", () => {
    vi.useFakeTimers();
    const nombreuses = Array.from({ length: 3000 }, (_, rang) =>
      fiche(`n${rang}`, { formation_visee: rang % 3 === 0 ? "Master Économie" : "Licence Droit" }),
    );
    const arreter = preparerRechercheEnAttente(nombreuses);
    expect(vi.getTimerCount()).toBe(1);
    vi.runAllTimers();
    expect(vi.getTimerCount()).toBe(0);
    arreter();
    expect(filtrerFiches(nombreuses, voeux, "economie", TOUS_LES_STATUTS)).toHaveLength(1000);
  });

  it("s'arrête quand on le lui demande", () => {
    vi.useFakeTimers();
    const arreter = preparerRechercheEnAttente(fiches);
    arreter();
    expect(vi.getTimerCount()).toBe(0);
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

  it.each([
    ["termine", ["a1", "c3"]],
    ["refuse", ["b2"]],
    ["enCours", []],
    ["aFaire", []],
  ] as const)("le filtre d'étape %s garde les fiches de ses statuts : %j", (etape, attendu) => {
    expect(ids(filtrerFiches(fiches, voeux, "", filtreEtape(etape)))).toEqual(attendu);
  });

  it("une valeur absente ne fait pas trouver les mots « null » ou « undefined »", () => {
    expect(ids(filtrerFiches(fiches, voeux, "null", TOUS_LES_STATUTS))).toEqual([]);
    expect(ids(filtrerFiches(fiches, voeux, "undefined", TOUS_LES_STATUTS))).toEqual([]);
  });

  it("une liste relue en objets neufs cherche leurs valeurs du moment, pas celles d'avant", () => {
    const premiere = [fiche("r1", { formation_visee: "Médecine" }), fiche("r2", { formation_visee: "Droit" })];
    expect(ids(filtrerFiches(premiere, voeux, "medecine", TOUS_LES_STATUTS))).toEqual(["r1"]);
    const relue = [fiche("r1", { formation_visee: "Pharmacie" }), fiche("r2", { formation_visee: "Droit" })];
    expect(ids(filtrerFiches(relue, voeux, "medecine", TOUS_LES_STATUTS))).toEqual([]);
    expect(ids(filtrerFiches(relue, voeux, "pharmacie", TOUS_LES_STATUTS))).toEqual(["r1"]);
    expect(ids(filtrerFiches(relue, voeux, "droit", TOUS_LES_STATUTS))).toEqual(["r2"]);
  });

  it("un module sans champ statut ignore le filtre", () => {
    expect(ids(filtrerFiches(fiches, { id: "module1", champs: [] }, "", "Accepté"))).toEqual(["a1", "b2", "c3"]);
  });
});
