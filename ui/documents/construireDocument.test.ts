import { describe, expect, it } from "vitest";
import { catalogueModules, type DefinitionModule, type ValeursFiche } from "../catalogue";
import { fusionnerStructure } from "../socle/structure";
import { preferencesParDefaut, reglerCellule, reglerColonne, reglerDensite } from "../disposition";
import { construireDocument } from "./construireDocument";
import type { ContexteDocument } from "./types";

const [module1] = catalogueModules as [DefinitionModule];
const structure = fusionnerStructure({ devise: "EUR" });
const contexte: ContexteDocument = { structure, maintenant: new Date(2026, 2, 5, 10, 0) };

const voeu = (id: string, valeurs: ValeursFiche = {}): ValeursFiche => ({
  id,
  code_voeu: `VOEU-${id}`,
  etablissement_ville: "Université de Lille",
  formation_visee: "Licence 1",
  type_procedure: "Hors DAP (L2/L3/Master)",
  date_limite: "15/12/2026",
  montant_attendu: 185000,
  montant_verse: 1000,
  reste_a_payer: 184000,
  statut: "Accepté",
  observations: "Texte long",
  ...valeurs,
});

/** A module of eleven short text fields, for the two-pairs-per-row sheet. */
const moduleOnzeChamps: DefinitionModule = {
  ...module1,
  champs: Array.from({ length: 11 }, (_, i) => ({ cle: `c${i + 1}`, libelle: `Champ ${i + 1}`, type: "texte" as const })),
  colonnes: ["c1"],
};

describe("liste", () => {
  it("d'une seule fiche : référence de la première colonne, pas de totaux", () => {
    const doc = construireDocument(module1, [voeu("a1")], "État", "portrait", "liste", contexte);
    expect(doc.reference).toBe("VOEU-a1");
    expect(doc.ligneTotaux).toBeUndefined();
    expect(doc.lignes).toHaveLength(1);
  });

  it("de deux fiches : ligne « TOTAL (2) » avec la somme formatée des montants, sans référence", () => {
    const fiches = [voeu("a1", { montant_attendu: 185000 }), voeu("a2", { montant_attendu: "1000500" })];
    const doc = construireDocument(module1, fiches, "État", "portrait", "liste", contexte);
    expect(doc.reference).toBeUndefined();
    expect(doc.ligneTotaux).toEqual(["TOTAL (2)", "", "", "", "", "1 185 500 EUR"]);
    expect(doc.lignes[0]?.[5]).toBe("185 000 EUR");
  });

  it("compte pour 0 un montant absent ou illisible", () => {
    const fiches = [voeu("a1", { montant_attendu: undefined }), voeu("a2", { montant_attendu: "abc" }), voeu("a3")];
    const doc = construireDocument(module1, fiches, "État", "portrait", "liste", contexte);
    expect(doc.lignes.map((ligne) => ligne[5])).toEqual(["0 EUR", "0 EUR", "185 000 EUR"]);
    expect(doc.ligneTotaux?.[5]).toBe("185 000 EUR");
  });

  it("sans colonne de montant : jamais de totaux", () => {
    const sansMontant = { ...module1, colonnes: ["code_voeu", "statut"] };
    const doc = construireDocument(sansMontant, [voeu("a1"), voeu("a2")], "État", "portrait", "liste", contexte);
    expect(doc.ligneTotaux).toBeUndefined();
  });

  it.each([
    ["portrait", ["Code vœu", "Université & Ville", "Formation visée", "Procédure EEF", "Date limite dépôt", "Frais scolarité / CVEC"]],
    [
      "landscape",
      [
        "Code vœu",
        "Université & Ville",
        "Formation visée",
        "Procédure EEF",
        "Date limite dépôt",
        "Frais scolarité / CVEC",
        "Acompte versé",
        "Reste scolarité",
        "Statut vœu",
      ],
    ],
  ] as const)("en %s, colonnes de la liste (prolongées en paysage sans texte long)", (orientation, entetes) => {
    const doc = construireDocument(module1, [voeu("a1"), voeu("a2")], "État", orientation, "liste", contexte);
    expect(doc.entetes).toEqual(entetes);
    expect(doc.lignes[0]).toHaveLength(entetes.length);
    expect(doc.orientation).toBe(orientation);
  });

  it("coupe à six colonnes en portrait une liste qui en déclare davantage", () => {
    const large = { ...module1, colonnes: [...module1.colonnes, "montant_verse", "statut"] };
    const doc = construireDocument(large, [voeu("a1")], "État", "portrait", "liste", contexte);
    expect(doc.entetes).toHaveLength(6);
  });

  it("porte les alignements résolus, les réglages de l'utilisateur et la densité du module", () => {
    let preferences = reglerColonne(preferencesParDefaut(), "formation_visee", { h: "center", v: "top" });
    preferences = reglerCellule(preferences, "a2", "code_voeu", { h: "right", pad: "confort" });
    preferences = reglerDensite(preferences, "compact");
    const doc = construireDocument(module1, [voeu("a1"), voeu("a2")], "État", "portrait", "liste", {
      ...contexte,
      preferences,
    });
    expect(doc.alignements).toEqual(["center", "left", "center", "left", "center", "right"]);
    expect(doc.alignementsEntetes?.[2]).toEqual({ h: "center", v: "top", pad: "compact" });
    expect(doc.alignementsCellules?.[0]?.[0]).toEqual({ h: "center", v: "middle", pad: "compact" });
    expect(doc.alignementsCellules?.[1]?.[0]).toEqual({ h: "right", v: "middle", pad: "confort" });
    expect(doc.densiteTableau).toBe("compact");
  });

  it("date du jour, paramètres de l'organisme, signature selon la demande", () => {
    const doc = construireDocument(module1, [voeu("a1")], "État", "portrait", "liste", contexte, false);
    expect(doc.dateDocument).toBe("05/03/2026");
    expect(doc.structure).toBe(structure);
    expect(doc.signable).toBe(false);
    expect(construireDocument(module1, [], "État", "portrait", "liste", contexte).signable).toBe(true);
  });
});

describe("fiche", () => {
  it("en portrait : une ligne par champ, montants formatés, « — » pour une valeur vide", () => {
    const doc = construireDocument(module1, [voeu("a1", { observations: "  " })], "Vœu", "portrait", "fiche", contexte);
    expect(doc.entetes).toEqual(["Rubrique", "Information enregistrée"]);
    expect(doc.largeursColonnes).toEqual(["34%", "66%"]);
    expect(doc.lignes).toHaveLength(module1.champs.length);
    expect(doc.lignes).toContainEqual(["Frais scolarité / CVEC", "185 000 EUR"]);
    expect(doc.lignes).toContainEqual(["Reste scolarité", "184 000 EUR"]);
    expect(doc.lignes).toContainEqual(["Motivation & prérequis", "—"]);
    expect(doc.alignements).toEqual(["left", "left"]);
    expect(doc.ligneTotaux).toBeUndefined();
    expect(doc.alignementsCellules).toBeUndefined();
    expect(doc.reference).toBe("VOEU-a1");
  });

  it("en paysage, onze champs font six lignes, la dernière avec une paire et deux cellules vides", () => {
    const fiche = Object.fromEntries(moduleOnzeChamps.champs.map((c, i) => [c.cle, `v${i + 1}`]));
    const doc = construireDocument(moduleOnzeChamps, [{ id: "x", ...fiche }], "Fiche", "landscape", "fiche", contexte);
    expect(doc.entetes).toEqual(["Rubrique", "Information", "Rubrique", "Information"]);
    expect(doc.largeursColonnes).toEqual(["19%", "31%", "19%", "31%"]);
    expect(doc.lignes).toHaveLength(6);
    expect(doc.lignes[0]).toEqual(["Champ 1", "v1", "Champ 7", "v7"]);
    expect(doc.lignes[5]).toEqual(["Champ 6", "v6", "", ""]);
  });

  it("sans valeur dans la première colonne : référence = début de l'identifiant", () => {
    const fiche = voeu("0123456789abcdef", { code_voeu: "" });
    expect(construireDocument(module1, [fiche], "Vœu", "portrait", "fiche", contexte).reference).toBe("01234567");
  });

  it("avec plusieurs fiches, le type fiche donne une liste", () => {
    const doc = construireDocument(module1, [voeu("a1"), voeu("a2")], "Vœu", "portrait", "fiche", contexte);
    expect(doc.entetes[0]).toBe("Code vœu");
    expect(doc.ligneTotaux?.[0]).toBe("TOTAL (2)");
  });
});
