import { describe, expect, it } from "vitest";
import { catalogueModules, type ValeursFiche } from "../catalogue";
import { filtrerFiches, TOUS_LES_STATUTS } from "./recherche";
import { basculerTri, retrierFiches, trierFiches, triParDefaut, type EtatTri } from "./tri";

const [voeux, , , , budget] = catalogueModules;
if (!voeux || !budget) throw new Error("catalogue incomplet");

const cles = (liste: readonly ValeursFiche[]) => liste.map((f) => f["id"]);

// Each kind of column in both directions, and the load order.
const TRIS: EtatTri[] = [
  { colonne: "date_limite", sens: "asc" },
  { colonne: "date_limite", sens: "desc" },
  { colonne: "montant_attendu", sens: "asc" },
  { colonne: "formation_visee", sens: "asc" },
  { colonne: "formation_visee", sens: "desc" },
  { colonne: "", sens: "desc" },
];

describe("trierFiches", () => {
  it("classe les dates JJ/MM/AAAA dans l'ordre du calendrier, à travers les années", () => {
    const fiches = [
      { id: "a", date_limite: "15/12/2026" },
      { id: "b", date_limite: "01/01/2027" },
      { id: "c", date_limite: "20/11/2025" },
      { id: "d", date_limite: "31/01/2026" },
    ];
    expect(cles(trierFiches(fiches, voeux, { colonne: "date_limite", sens: "asc" }))).toEqual(["c", "d", "a", "b"]);
    expect(cles(trierFiches(fiches, voeux, { colonne: "date_limite", sens: "desc" }))).toEqual(["b", "a", "d", "c"]);
  });

  it("trie les mêmes objets tour à tour sur chaque colonne comme des copies neuves", () => {
    const fiches = [
      { id: "a", formation_visee: "Droit", montant_attendu: 300, date_limite: "15/12/2026" },
      { id: "b", formation_visee: "Économie", montant_attendu: 100, date_limite: "01/01/2027" },
      { id: "c", formation_visee: "architecture", montant_attendu: 50, date_limite: "20/11/2025" },
    ];
    for (const tri of [...TRIS, ...TRIS]) {
      const copies = fiches.map((fiche) => ({ ...fiche }));
      expect(cles(trierFiches(fiches, voeux, tri))).toEqual(cles(trierFiches(copies, voeux, tri)));
    }
    expect(cles(trierFiches(fiches, voeux, { colonne: "montant_attendu", sens: "asc" }))).toEqual(["c", "b", "a"]);
    expect(cles(trierFiches(fiches, voeux, { colonne: "date_limite", sens: "asc" }))).toEqual(["c", "a", "b"]);
  });

  it("classe les montants par valeur numérique, le vide comptant pour 0", () => {
    const fiches = [
      { id: "a", montant_attendu: 9000 },
      { id: "b", montant_attendu: 185000 },
      { id: "c", montant_attendu: "" },
      { id: "d", montant_attendu: "25000" },
    ];
    expect(cles(trierFiches(fiches, voeux, { colonne: "montant_attendu", sens: "asc" }))).toEqual(["c", "a", "d", "b"]);
  });

  it("classe un champ calculé de reste comme un montant", () => {
    const fiches = [
      { id: "a", reste_a_payer: 100 },
      { id: "b", reste_a_payer: 20 },
    ];
    expect(cles(trierFiches(fiches, voeux, { colonne: "reste_a_payer", sens: "asc" }))).toEqual(["b", "a"]);
  });

  it("classe le texte selon l'ordre français (accents après la lettre de base, pas en fin)", () => {
    const fiches = [
      { id: "z", formation_visee: "Zoologie" },
      { id: "e", formation_visee: "Économie" },
      { id: "a", formation_visee: "architecture" },
      { id: "d", formation_visee: "Droit" },
    ];
    expect(cles(trierFiches(fiches, voeux, { colonne: "formation_visee", sens: "asc" }))).toEqual(["a", "d", "e", "z"]);
  });

  it("sans colonne, l'ordre de chargement reste et la liste d'origine n'est pas touchée", () => {
    const fiches = [{ id: "b" }, { id: "a" }];
    const triees = trierFiches(fiches, voeux, { colonne: "", sens: "desc" });
    expect(cles(triees)).toEqual(["b", "a"]);
    expect(triees).not.toBe(fiches);
  });
});

describe("basculerTri et triParDefaut", () => {
  it.each([
    [{ colonne: "a", sens: "asc" }, "a", { colonne: "a", sens: "desc" }],
    [{ colonne: "a", sens: "desc" }, "a", { colonne: "a", sens: "asc" }],
    [{ colonne: "a", sens: "desc" }, "b", { colonne: "b", sens: "asc" }],
    [{ colonne: "", sens: "desc" }, "b", { colonne: "b", sens: "asc" }],
  ] as const)("%j puis %j → %j", (avant, cle, apres) => {
    expect(basculerTri(avant, cle)).toEqual(apres);
  });

  it("reprend le tri du module, sinon aucune colonne en ordre décroissant", () => {
    expect(triParDefaut(voeux)).toEqual({ colonne: "date_limite", sens: "asc" });
    expect(triParDefaut(budget)).toEqual({ colonne: "date_mvt", sens: "desc" });
    expect(triParDefaut({ triDefaut: { colonne: "", sens: "asc" } })).toEqual({ colonne: "", sens: "desc" });
  });
});

describe("trier une fois puis filtrer", () => {
  // The module screen sorts the list once and filters the sorted list at each keystroke.
  const villes = ["Lyon", "Lille", "Nantes", "Lyon", "Paris"];
  const fiches = Array.from({ length: 40 }, (_, rang) => ({
    id: `f${rang}`,
    etablissement_ville: villes[rang % villes.length],
    date_limite: `${String(1 + (rang % 3)).padStart(2, "0")}/0${1 + (rang % 2)}/2026`,
    montant_attendu: (rang % 4) * 1000,
    formation_visee: rang % 2 ? "Master" : "Licence",
  }));
  it.each(TRIS.flatMap((tri) => ["ly", "l", "", "introuvable"].map((recherche) => [tri, recherche] as const)))(
    "%j, recherche %j : même ordre que filtrer puis trier, égalités comprises",
    (tri, recherche) => {
      const filtrerPuisTrier = trierFiches(filtrerFiches(fiches, voeux, recherche, TOUS_LES_STATUTS), voeux, tri);
      const trierPuisFiltrer = filtrerFiches(trierFiches(fiches, voeux, tri), voeux, recherche, TOUS_LES_STATUTS);
      expect(cles(trierPuisFiltrer)).toEqual(cles(filtrerPuisTrier));
    },
  );
});

describe("retrierFiches", () => {
  const depart = () => [
    { id: "a", formation_visee: "Droit", montant_attendu: 300, date_limite: "15/12/2026" },
    { id: "b", formation_visee: "Économie", montant_attendu: 100, date_limite: "01/01/2027" },
    { id: "c", formation_visee: "Droit", montant_attendu: 300, date_limite: "20/11/2025" },
    { id: "d", formation_visee: "architecture", montant_attendu: "", date_limite: "31/01/2026" },
    { id: "e", formation_visee: "Zoologie", montant_attendu: 50, date_limite: "15/12/2026" },
    { id: "f", formation_visee: "Droit", montant_attendu: 20, date_limite: "02/02/2026" },
    { id: "g", formation_visee: "Médecine", montant_attendu: 7, date_limite: "03/03/2026" },
    { id: "h", formation_visee: "Lettres", montant_attendu: 300, date_limite: "04/04/2026" },
  ];
  type Fiche = ReturnType<typeof depart>[number];
  // Each case turns the earlier list into the next one, keeping the objects it does not change.
  const changements: [string, (liste: Fiche[]) => Fiche[]][] = [
    ["rien", (liste) => liste],
    ["une fiche modifiée", (liste) => liste.map((f) => (f.id === "c" ? { ...f, formation_visee: "Zoologie", montant_attendu: 1 } : f))],
    ["une fiche nouvelle à égalité avec d'autres", (liste) => [...liste.slice(0, 3), { id: "i", formation_visee: "Droit", montant_attendu: 300, date_limite: "15/12/2026" }, ...liste.slice(3)]],
    ["une fiche nouvelle en tête", (liste) => [{ id: "j", formation_visee: "Art", montant_attendu: 0, date_limite: "01/01/2020" }, ...liste]],
    ["une fiche supprimée", (liste) => liste.filter((f) => f.id !== "a")],
    ["une fiche modifiée remontée en tête de la liste", (liste) => [{ ...liste[5]!, formation_visee: "Droit" }, ...liste.filter((_, rang) => rang !== 5)]],
    ["deux fiches gardées échangées", (liste) => [liste[2]!, liste[1]!, liste[0]!, ...liste.slice(3)]],
    ["toutes les fiches nouvelles", (liste) => liste.map((f) => ({ ...f }))],
  ];
  for (const tri of TRIS) {
    it.each(changements)(`${tri.colonne || "sans colonne"} ${tri.sens}, %s : le même ordre qu'un tri entier`, (_nom, changer) => {
      const avant = depart();
      const precedent = { fiches: avant, triees: trierFiches(avant, voeux, tri) };
      const apres = changer(avant);
      expect(cles(retrierFiches(apres, voeux, tri, precedent))).toEqual(cles(trierFiches(apres, voeux, tri)));
    });
  }

  it("garde les mêmes objets, dans le même ordre, autour d'une fiche nouvelle", () => {
    const avant = Array.from({ length: 400 }, (_, rang) => ({ id: `f-${rang}`, formation_visee: `Formation ${rang % 37}` }));
    const precedent = { fiches: avant, triees: trierFiches(avant, voeux, { colonne: "formation_visee", sens: "asc" }) };
    const apres = [{ id: "nouvelle", formation_visee: "Formation 5" }, ...avant];
    const triees = retrierFiches(apres, voeux, { colonne: "formation_visee", sens: "asc" }, precedent);
    expect(cles(triees)).toEqual(cles(trierFiches(apres, voeux, { colonne: "formation_visee", sens: "asc" })));
    // The kept records are the same objects, in the same order around the new one.
    expect(triees.filter((f) => f.id !== "nouvelle")).toEqual(precedent.triees);
  });
});
