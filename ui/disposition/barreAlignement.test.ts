import { createElement, isValidElement, type ReactElement, type ReactNode } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { catalogueModules } from "../catalogue";
import { stockageMemoire } from "../socle/preferences/stockageDeTest";
import { BarreAlignement, type ProprietesBarreAlignement } from "./BarreAlignement";
import {
  alignementAffiche,
  appliquerChoixAlignement,
  cibleInitiale,
  libelleCibleAlignement,
  porteeDeCible,
  type CibleAlignement,
} from "./barreAlignement";
import {
  alignementCellule,
  lireAlignements,
  nombreReglages,
  preferencesParDefaut,
  reglerColonne,
  reglerDensite,
} from "./preferencesAlignement";
import type { PreferencesAlignement } from "./types";

const module1 = catalogueModules[0]!;
const ids = ["r1", "r2", "r3"];
const entete: CibleAlignement = { idFiche: "__header__", cle: "date_limite" };
const cellule: CibleAlignement = { idFiche: "r2", cle: "date_limite" };

beforeEach(() => vi.stubGlobal("localStorage", stockageMemoire()));
afterEach(() => vi.unstubAllGlobals());

describe("alignment bar rules", () => {
  it.each([
    ["no target", null, "Cliquez sur une cellule du tableau"],
    ["a header", entete, "En-tête · Date limite dépôt"],
    ["the second shown row", cellule, "Ligne 2 · Date limite dépôt"],
  ])("labels %s", (_cas, cible, attendu) => {
    expect(libelleCibleAlignement(cible, module1.champs, ids)).toBe(attendu);
  });

  it("shows left, middle and the table density without target, the resolved alignment with one", () => {
    const preferences = reglerDensite(preferencesParDefaut(), "confort");
    expect(alignementAffiche(preferences, null, module1.champs)).toEqual({ h: "left", v: "middle", pad: "confort" });
    expect(alignementAffiche(preferences, cellule, module1.champs)).toEqual({ h: "center", v: "middle", pad: "confort" });
  });

  it("acts only on the margins of the whole table without target", () => {
    const base = preferencesParDefaut();
    expect(appliquerChoixAlignement(base, null, "cellule", { h: "right" })).toEqual(base);
    expect(appliquerChoixAlignement(base, null, "colonne", { pad: "compact" })).toEqual(
      reglerDensite(base, "compact"),
    );
  });

  it("applies a column choice to the header and every cell, and a later cell choice over it", () => {
    let preferences = appliquerChoixAlignement(preferencesParDefaut(), entete, porteeDeCible(entete), { h: "right" });
    for (const id of ["__header__", ...ids]) {
      expect(alignementCellule(preferences, id, "date_limite", "date").h).toBe("right");
    }
    preferences = appliquerChoixAlignement(preferences, cellule, porteeDeCible(cellule), { h: "left" });
    expect(alignementCellule(preferences, "r2", "date_limite", "date").h).toBe("left");
    expect(alignementCellule(preferences, "r3", "date_limite", "date").h).toBe("right");
  });

  it("applies to the column of a cell target when the scope is the column", () => {
    const preferences = appliquerChoixAlignement(preferencesParDefaut(), cellule, "colonne", { v: "top" });
    expect(preferences).toEqual(reglerColonne(preferencesParDefaut(), "date_limite", { v: "top" }));
  });

  it("starts on the first shown record's first column, or on nothing with an empty list", () => {
    expect(cibleInitiale(ids, module1.colonnes)).toEqual({ idFiche: "r1", cle: "code_voeu" });
    expect(cibleInitiale([], module1.colonnes)).toBeNull();
  });
});

describe("BarreAlignement", () => {
  const proprietes = (modifs: Partial<ProprietesBarreAlignement>): ProprietesBarreAlignement => ({
    idModule: "module1",
    champs: module1.champs,
    idsAffiches: ids,
    preferences: preferencesParDefaut(),
    cible: null,
    portee: "cellule",
    onPortee: () => {},
    onPreferences: () => {},
    ...modifs,
  });
  const dessiner = (modifs: Partial<ProprietesBarreAlignement>) =>
    renderToStaticMarkup(createElement(BarreAlignement, proprietes(modifs)));
  const boutonsActifs = (html: string) =>
    [...html.matchAll(/aria-pressed="true"[^>]*>([^<]+)</g)].map((trouve) => trouve[1]);

  it("is a named toolbar whose direction buttons wait for a target while the margins stay usable", () => {
    const html = dessiner({});
    expect(html).toContain('role="toolbar" aria-label="Alignement et espacement des cellules du tableau"');
    expect(html).toContain("Cliquez sur une cellule du tableau");
    for (const libelle of ["Gauche", "Centré", "Droite", "Haut", "Milieu", "Bas"]) {
      expect(html).toMatch(new RegExp(`disabled=""[^>]*>${libelle}<`));
    }
    for (const libelle of ["Compact", "Normal", "Confort", "Cellule", "Colonne", "Réinitialiser"]) {
      expect(html).not.toMatch(new RegExp(`disabled=""[^>]*>${libelle}<`));
    }
    expect(boutonsActifs(html)).toEqual(["Cellule", "Gauche", "Milieu", "Normal"]);
  });

  it("highlights the target's resolved alignment and the scope", () => {
    const preferences = reglerColonne(preferencesParDefaut(), "montant_attendu", { v: "bottom", pad: "compact" });
    const html = dessiner({ preferences, cible: { idFiche: "__header__", cle: "montant_attendu" }, portee: "colonne" });
    expect(html).toContain("En-tête · Frais scolarité / CVEC");
    expect(html).not.toContain('disabled=""');
    expect(boutonsActifs(html)).toEqual(["Colonne", "Droite", "Bas", "Compact"]);
  });

  type Bouton = ReactElement<{ children: ReactNode; onClick: () => void }>;
  /** The bar's buttons by label, read from the element tree without a page. */
  function boutons(modifs: Partial<ProprietesBarreAlignement>): Map<string, Bouton> {
    const trouves = new Map<string, Bouton>();
    const parcourir = (noeud: ReactNode): void => {
      if (Array.isArray(noeud)) return noeud.forEach(parcourir);
      if (!isValidElement<{ children?: ReactNode }>(noeud)) return;
      if (noeud.type === "button") trouves.set(String(noeud.props.children), noeud as Bouton);
      parcourir(noeud.props.children);
    };
    parcourir(BarreAlignement(proprietes(modifs)));
    return trouves;
  }

  it("stores a choice at once and hands over the stored preferences; Réinitialiser clears them", () => {
    const recues: PreferencesAlignement[] = [];
    const onPreferences = (preferences: PreferencesAlignement) => recues.push(preferences);
    boutons({ cible: entete, portee: "colonne", onPreferences }).get("Droite")!.props.onClick();
    expect(recues[0]).toEqual(reglerColonne(preferencesParDefaut(), "date_limite", { h: "right" }));
    expect(lireAlignements("module1")).toEqual(recues[0]);

    boutons({ preferences: recues[0]!, onPreferences }).get("Confort")!.props.onClick();
    expect(lireAlignements("module1")).toEqual({ ...recues[0]!, densiteGlobale: "confort" });

    boutons({ preferences: recues[1]!, onPreferences }).get("Réinitialiser")!.props.onClick();
    expect(recues[2]).toEqual(preferencesParDefaut());
    expect(nombreReglages(lireAlignements("module1"))).toBe(0);
  });

  it("hands a scope choice to the screen", () => {
    const onPortee = vi.fn();
    boutons({ cible: cellule, onPortee }).get("Colonne")!.props.onClick();
    expect(onPortee).toHaveBeenCalledWith("colonne");
  });
});
