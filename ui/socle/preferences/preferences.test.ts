import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  affichageFormulaireParDefaut,
  appliquerAffichageFormulaire,
  lireAffichageFormulaire,
} from "./affichageFormulaire";
import { simulerFenetre, stockageMemoire, stockageRefuse } from "./stockageDeTest";
import { estFenetreTelephone } from "./telephone";
import { appliquerTheme, lireTheme } from "./theme";

const julie = { id: "c-julie" };
let stockage: Storage;

beforeEach(() => {
  stockage = stockageMemoire();
  vi.stubGlobal("localStorage", stockage);
});
afterEach(() => vi.unstubAllGlobals());

describe("estFenetreTelephone", () => {
  it.each([
    [639, 900, false, true],
    [640, 900, false, false],
    [1024, 700, false, false],
    [900, 480, true, true],
    [921, 480, true, false],
    [900, 501, true, false],
    [900, 480, false, false],
  ])("width %i, height %i, coarse %s → %s", (largeur, hauteur, pointeurGrossier, attendu) => {
    expect(estFenetreTelephone({ largeur, hauteur, pointeurGrossier })).toBe(attendu);
  });
});

describe("theme", () => {
  it.each([
    [null, "clair"],
    ["sombre", "sombre"],
    ["clair", "clair"],
    ["violet", "clair"],
  ])("device value %s reads as %s", (stocke, attendu) => {
    if (stocke !== null) stockage.setItem("veldor-theme", stocke);
    expect(lireTheme()).toBe(attendu);
  });

  it("prefers the account's own value and falls back to the device's", () => {
    stockage.setItem("veldor-theme", "sombre");
    expect(lireTheme(julie)).toBe("sombre");
    stockage.setItem("veldor-theme-c-julie", "clair");
    expect(lireTheme(julie)).toBe("clair");
    stockage.setItem("veldor-theme-c-julie", "n'importe quoi");
    expect(lireTheme(julie)).toBe("sombre");
  });

  it("applies the attribute and stores under the device key and the account key", () => {
    const { attributs } = simulerFenetre(1280);
    appliquerTheme("sombre", julie);
    expect(attributs.get("data-theme")).toBe("sombre");
    expect(stockage.getItem("veldor-theme")).toBe("sombre");
    expect(stockage.getItem("veldor-theme-c-julie")).toBe("sombre");
  });

  it("falls back to clair and keeps applying when storage refuses access", () => {
    vi.stubGlobal("localStorage", stockageRefuse());
    const { attributs } = simulerFenetre(1280);
    expect(lireTheme(julie)).toBe("clair");
    expect(() => appliquerTheme("sombre", julie)).not.toThrow();
    expect(attributs.get("data-theme")).toBe("sombre");
  });
});

describe("form display preferences", () => {
  const stocker = (cle: string, valeur: unknown) => stockage.setItem(cle, JSON.stringify(valeur));
  const lu = (cle: string) => JSON.parse(stockage.getItem(cle) ?? "null") as unknown;

  it.each([
    [1280, 44, 8],
    [375, 40, 2],
  ])("defaults at %i px are %i and %i", (largeur, hauteur, espacement) => {
    simulerFenetre(largeur);
    const attendu = { hauteurChampPx: hauteur, espacementLibellePx: espacement, personnaliseParUtilisateur: false, versionSchema: 2 };
    expect(affichageFormulaireParDefaut()).toEqual(attendu);
    expect(lireAffichageFormulaire()).toEqual(attendu);
  });

  it.each([
    ["out of range", { hauteurChampPx: 70, espacementLibellePx: 1 }, 56, 2],
    ["below range", { hauteurChampPx: 12, espacementLibellePx: 30 }, 40, 16],
    ["zero and missing", { hauteurChampPx: 0 }, 44, 8],
    ["not numbers", { hauteurChampPx: "haut", espacementLibellePx: null }, 44, 8],
    ["numeric text", { hauteurChampPx: "50", espacementLibellePx: "10" }, 50, 10],
  ])("stored values %s are clamped or defaulted", (_cas, stocke, hauteur, espacement) => {
    simulerFenetre(1280);
    stocker("veldor-form-affichage", stocke);
    expect(lireAffichageFormulaire()).toMatchObject({ hauteurChampPx: hauteur, espacementLibellePx: espacement });
  });

  it("gives the defaults for unreadable JSON and for refused storage", () => {
    simulerFenetre(1280);
    stockage.setItem("veldor-form-affichage", "{pas du json");
    expect(lireAffichageFormulaire()).toEqual(affichageFormulaireParDefaut());
    vi.stubGlobal("localStorage", stockageRefuse());
    expect(lireAffichageFormulaire(julie)).toEqual(affichageFormulaireParDefaut());
    expect(() => appliquerAffichageFormulaire({ hauteurChampPx: 50 }, julie, true)).not.toThrow();
  });

  it("keeps phone and wide values apart and reads the account's copy first", () => {
    stocker("veldor-form-affichage", { hauteurChampPx: 48, espacementLibellePx: 6 });
    stocker("veldor-form-affichage-c-julie", { hauteurChampPx: 52, espacementLibellePx: 12 });
    stocker("veldor-form-affichage-android", { hauteurChampPx: 42, espacementLibellePx: 4 });
    simulerFenetre(1280);
    expect(lireAffichageFormulaire()).toMatchObject({ hauteurChampPx: 48, espacementLibellePx: 6 });
    expect(lireAffichageFormulaire(julie)).toMatchObject({ hauteurChampPx: 52, espacementLibellePx: 12 });
    simulerFenetre(375);
    expect(lireAffichageFormulaire(julie)).toMatchObject({ hauteurChampPx: 42, espacementLibellePx: 4 });
  });

  it("rewrites an unmarked 44/8 on a phone as 40/2 under both keys", () => {
    simulerFenetre(375);
    stocker("veldor-form-affichage-android-c-julie", { hauteurChampPx: 44, espacementLibellePx: 8 });
    const compact = { hauteurChampPx: 40, espacementLibellePx: 2, personnaliseParUtilisateur: false, versionSchema: 2 };
    expect(lireAffichageFormulaire(julie)).toEqual(compact);
    expect(lu("veldor-form-affichage-android")).toEqual(compact);
    expect(lu("veldor-form-affichage-android-c-julie")).toEqual(compact);
  });

  it("keeps 44/8 on a phone when the user chose it, and on wide screens", () => {
    simulerFenetre(375);
    stocker("veldor-form-affichage-android", { hauteurChampPx: 44, espacementLibellePx: 8, personnaliseParUtilisateur: true });
    expect(lireAffichageFormulaire()).toMatchObject({ hauteurChampPx: 44, espacementLibellePx: 8 });
    simulerFenetre(1280);
    stocker("veldor-form-affichage", { hauteurChampPx: 44, espacementLibellePx: 8 });
    expect(lireAffichageFormulaire()).toMatchObject({ hauteurChampPx: 44, espacementLibellePx: 8 });
  });

  it("applies clamped values as style properties and stores them for the device and the account", () => {
    const { style } = simulerFenetre(1280);
    const applique = appliquerAffichageFormulaire({ hauteurChampPx: 70, espacementLibellePx: 1 }, julie, true);
    expect(applique).toEqual({ hauteurChampPx: 56, espacementLibellePx: 2, personnaliseParUtilisateur: true, versionSchema: 2 });
    expect(style.get("--veldor-field-height")).toBe("56px");
    expect(style.get("--veldor-label-gap")).toBe("2px");
    expect(lu("veldor-form-affichage")).toEqual(applique);
    expect(lu("veldor-form-affichage-c-julie")).toEqual(applique);
  });

  it("keeps the stored personal mark when applied without the flag", () => {
    simulerFenetre(1280);
    expect(appliquerAffichageFormulaire({ hauteurChampPx: 50, espacementLibellePx: 9 }).personnaliseParUtilisateur).toBe(false);
    appliquerAffichageFormulaire({ hauteurChampPx: 50, espacementLibellePx: 9 }, julie, true);
    expect(appliquerAffichageFormulaire({ hauteurChampPx: 46, espacementLibellePx: 9 }, julie).personnaliseParUtilisateur).toBe(true);
  });
});
