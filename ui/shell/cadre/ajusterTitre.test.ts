import { describe, expect, it } from "vitest";
import { ajusterTitre, type TitreAjustable } from "./ajusterTitre";

/** A title of `lettres` characters, each 0.6 em wide plus the letter spacing, in a box `largeur` px wide. */
function titre(lettres: number, largeur: number) {
  const pas: string[] = [];
  const element: TitreAjustable & { pas: string[] } = {
    clientWidth: largeur,
    pas,
    style: {
      _taille: "",
      _espacement: "",
      get fontSize() {
        return this._taille;
      },
      set fontSize(v: string) {
        this._taille = v;
        pas.push(`taille ${v}`);
      },
      get letterSpacing() {
        return this._espacement;
      },
      set letterSpacing(v: string) {
        this._espacement = v;
        if (v) pas.push(`espacement ${v}`);
      },
    } as TitreAjustable["style"] & { _taille: string; _espacement: string },
    get scrollWidth() {
      const taille = parseFloat(element.style.fontSize);
      const espacement = parseFloat(element.style.letterSpacing || "0");
      return Math.ceil(lettres * taille * (0.6 + espacement));
    },
  };
  return element;
}

describe("ajusterTitre", () => {
  it("keeps the maximum size when the title fits", () => {
    const element = titre(10, 200);
    ajusterTitre(element, { minPx: 10, maxPx: 16.5 });
    expect(element.style.fontSize).toBe("16.5px");
    expect(element.style.letterSpacing).toBe("");
  });

  it.each([0, 39])("does nothing more in a box %i px wide", (largeur) => {
    const element = titre(40, largeur);
    ajusterTitre(element);
    expect(element.pas).toEqual(["taille 17px"]);
  });

  it("shrinks the size by 0.4 px steps first and stops as soon as it fits", () => {
    const element = titre(18, 160);
    ajusterTitre(element);
    // 18 × 0.6 × size ≤ 160 → size ≤ 14.81
    expect(element.style.fontSize).toBe("14.6px");
    expect(element.pas.slice(0, 3)).toEqual(["taille 17px", "taille 16.6px", "taille 16.2px"]);
    expect(element.style.letterSpacing).toBe("");
  });

  it("then tightens the spacing, then lowers the size to the minimum", () => {
    const element = titre(30, 175);
    ajusterTitre(element, { minPx: 10, maxPx: 16.5 });
    const etapes = element.pas;
    const premierEspacement = etapes.findIndex((e) => e.startsWith("espacement"));
    expect(etapes[premierEspacement - 1]).toBe("taille 11.2px");
    expect(etapes[premierEspacement]).toBe("espacement -0.005em");
    expect(etapes).toContain("espacement -0.04em");
    // 30 × 0.56 × size ≤ 175 → size ≤ 10.42
    expect(etapes.slice(-3)).toEqual(["taille 10.9px", "taille 10.6px", "taille 10.3px"]);
    expect(element.scrollWidth - element.clientWidth).toBeLessThanOrEqual(0.5);
  });

  it("gives up at the minimum after at most 60 steps when nothing fits", () => {
    const element = titre(200, 100);
    ajusterTitre(element, { minPx: 10, maxPx: 20 });
    expect(element.pas.length).toBeLessThanOrEqual(61);
    expect(element.style.letterSpacing).toBe("-0.04em");
    expect(element.pas.length).toBe(1 + 22 + 8 + 4);
    expect(element.style.fontSize).toBe("10px");
  });

  it("never goes under a minimum above 11.2 px", () => {
    const element = titre(200, 100);
    ajusterTitre(element, { minPx: 14, maxPx: 20 });
    expect(element.style.fontSize).toBe("14px");
    expect(element.style.letterSpacing).toBe("-0.04em");
  });
});
