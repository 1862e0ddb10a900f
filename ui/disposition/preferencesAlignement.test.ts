import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { catalogueModules } from "../catalogue";
import { stockageMemoire, stockageRefuse } from "../socle/preferences/stockageDeTest";
import { alignementParDefaut } from "./alignementParDefaut";
import {
  alignementCellule,
  CLE_ALIGNEMENTS,
  enregistrerAlignements,
  lireAlignements,
  nombreReglages,
  preferencesParDefaut,
  reglerCellule,
  reglerColonne,
  reglerDensite,
  reinitialiserAlignements,
} from "./preferencesAlignement";

let stockage: Storage;
beforeEach(() => {
  stockage = stockageMemoire();
  vi.stubGlobal("localStorage", stockage);
});
afterEach(() => vi.unstubAllGlobals());

describe("alignementParDefaut", () => {
  it("centres the catalogue's codes, dates and statuses, right-aligns its amounts and remainders, leaves the rest left", () => {
    for (const module of catalogueModules) {
      for (const { cle, type } of module.champs) {
        const attendu =
          type === "montant" || cle === "reste_a_payer"
            ? "right"
            : /^(code|reference)_/.test(cle) || type === "date" || type === "statut"
              ? "center"
              : "left";
        expect(alignementParDefaut(cle, type), `${module.id}.${cle}`).toBe(attendu);
      }
    }
  });

  it.each([
    ["nb_places", "calcule", "right"],
    ["moyenne_generale", "calcule", "right"],
    ["libelle_calcule", "calcule", "left"],
    ["frais_dossier", "texte", "right"],
    ["note_obtenue", "texte", "left"],
    ["montant", "MONTANT", "right"],
    ["echeance", "Date", "center"],
    ["  numero_ordre", "texte", "center"],
    ["id", "texte", "center"],
    ["idee_projet", "texte", "left"],
    ["etat_dossier", "select", "center"],
    ["derniere_date_contact", "texte", "center"],
  ])("aligns %j of type %j to the %s", (cle, type, attendu) => {
    expect(alignementParDefaut(cle, type)).toBe(attendu);
  });
});

describe("stored preferences", () => {
  it.each([
    ["nothing stored", null],
    ["unreadable JSON", "{pas du json"],
    ["a list", "[1,2]"],
    ["a module entry that is not an object", JSON.stringify({ module1: "compact" })],
  ])("read as the defaults with %s", (_cas, brut) => {
    if (brut !== null) stockage.setItem(CLE_ALIGNEMENTS, brut);
    expect(lireAlignements("module1")).toEqual(preferencesParDefaut());
  });

  it("drops every invalid value one by one and keeps the valid ones", () => {
    stockage.setItem(
      CLE_ALIGNEMENTS,
      JSON.stringify({
        module1: {
          densiteGlobale: "serré",
          colonnes: { code_voeu: { h: "center", v: "haut", pad: "confort" }, statut: { h: 3 }, vide: "x" },
          cellules: { "a::statut": { v: "bottom", extra: 1 }, "b::statut": {} },
        },
        module2: { colonnes: [], cellules: "rien", densiteGlobale: "compact" },
      }),
    );
    expect(lireAlignements("module1")).toEqual({
      densiteGlobale: "normal",
      colonnes: { code_voeu: { h: "center", pad: "confort" } },
      cellules: { "a::statut": { v: "bottom" } },
    });
    expect(lireAlignements("module2")).toEqual({ densiteGlobale: "compact", colonnes: {}, cellules: {} });
  });

  it("stores one module's entry cleaned, beside the other modules' entries", () => {
    stockage.setItem(CLE_ALIGNEMENTS, JSON.stringify({ module2: { densiteGlobale: "confort" } }));
    const stockees = enregistrerAlignements("module1", {
      densiteGlobale: "compact",
      colonnes: { statut: { h: "right", v: "nulle part" } },
      cellules: { "a::code_voeu": {} },
    });
    expect(stockees).toEqual({ densiteGlobale: "compact", colonnes: { statut: { h: "right" } }, cellules: {} });
    expect(JSON.parse(stockage.getItem(CLE_ALIGNEMENTS)!)).toEqual({
      module2: { densiteGlobale: "confort" },
      module1: stockees,
    });
    expect(lireAlignements("module2").densiteGlobale).toBe("confort");
  });

  it("keeps working without storage: reads give the defaults, writes answer what would be stored", () => {
    vi.stubGlobal("localStorage", stockageRefuse());
    expect(lireAlignements("module1")).toEqual(preferencesParDefaut());
    expect(enregistrerAlignements("module1", reglerDensite(preferencesParDefaut(), "confort")).densiteGlobale).toBe(
      "confort",
    );
  });

  it("resets to no setting at all after changes", () => {
    let preferences = reglerColonne(preferencesParDefaut(), "statut", { h: "left" });
    preferences = reglerCellule(preferences, "a", "statut", { v: "top" });
    preferences = enregistrerAlignements("module1", reglerDensite(preferences, "compact"));
    expect(nombreReglages(preferences)).toBe(3);
    expect(nombreReglages(lireAlignements("module1"))).toBe(3);
    expect(reinitialiserAlignements("module1")).toEqual(preferencesParDefaut());
    expect(nombreReglages(lireAlignements("module1"))).toBe(0);
  });
});

describe("changing and resolving alignments", () => {
  it("merges a new value into the existing override of a cell or a column", () => {
    let preferences = reglerCellule(preferencesParDefaut(), "a", "statut", { h: "left" });
    preferences = reglerCellule(preferences, "a", "statut", { pad: "compact" });
    preferences = reglerColonne(reglerColonne(preferences, "statut", { v: "top" }), "statut", { h: "right" });
    expect(preferences.cellules).toEqual({ "a::statut": { h: "left", pad: "compact" } });
    expect(preferences.colonnes).toEqual({ statut: { v: "top", h: "right" } });
  });

  it("resolves defaults, then the column override for header and cells, then a cell override over it", () => {
    const base = reglerDensite(preferencesParDefaut(), "confort");
    expect(alignementCellule(base, "__header__", "montant_attendu", "montant")).toEqual({
      h: "right",
      v: "middle",
      pad: "confort",
    });

    const colonne = reglerColonne(base, "montant_attendu", { h: "center", v: "bottom" });
    for (const id of ["__header__", "a", "b"]) {
      expect(alignementCellule(colonne, id, "montant_attendu", "montant")).toEqual({
        h: "center",
        v: "bottom",
        pad: "confort",
      });
    }

    const cellule = reglerCellule(colonne, "b", "montant_attendu", { h: "left", pad: "compact" });
    expect(alignementCellule(cellule, "b", "montant_attendu", "montant")).toEqual({
      h: "left",
      v: "bottom",
      pad: "compact",
    });
    expect(alignementCellule(cellule, "a", "montant_attendu", "montant").h).toBe("center");
  });

  it.each([
    ["no override", preferencesParDefaut(), 0],
    ["a density other than normal", reglerDensite(preferencesParDefaut(), "compact"), 1],
    ["the normal density set again", reglerDensite(preferencesParDefaut(), "normal"), 0],
    [
      "two cells and one column",
      reglerColonne(
        reglerCellule(reglerCellule(preferencesParDefaut(), "a", "x", { h: "left" }), "b", "x", { v: "top" }),
        "x",
        { pad: "confort" },
      ),
      3,
    ],
  ])("counts %s as %i settings", (_cas, preferences, attendu) => {
    expect(nombreReglages(preferences)).toBe(attendu);
  });
});
