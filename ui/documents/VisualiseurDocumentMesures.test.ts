import { describe, expect, it } from "vitest";
import {
  decouperFeuilles,
  pageDansLesBornes,
  TAILLE_NOMINALE,
  tailleCadre,
  texteZoom,
  zoomAjuste,
  zoomPas,
  type ModeZoom,
} from "./VisualiseurDocumentMesures";

const lignesParFeuille = (nombre: number, orientation: "portrait" | "landscape") =>
  decouperFeuilles(nombre, orientation).map(({ debut, fin }) => fin - debut);

describe("feuilles", () => {
  it.each([
    [33, "portrait", [16, 16, 1]],
    [33, "landscape", [10, 10, 10, 3]],
    [0, "portrait", [0]],
    [16, "portrait", [16]],
    [17, "portrait", [16, 1]],
    [10, "landscape", [10]],
    [20, "landscape", [10, 10]],
  ] as const)("%i lignes en %s : %j", (nombre, orientation, attendu) => {
    expect(lignesParFeuille(nombre, orientation)).toEqual(attendu);
  });

  it("les feuilles se suivent sans trou ni recouvrement", () => {
    expect(decouperFeuilles(33, "portrait")).toEqual([
      { debut: 0, fin: 16 },
      { debut: 16, fin: 32 },
      { debut: 32, fin: 33 },
    ]);
  });

  it("une orientation absente compte comme portrait", () => {
    expect(lignesParFeuille(20, undefined as never)).toEqual([16, 4]);
  });

  it.each([
    [5, 3, 2],
    [-1, 3, 0],
    [1, 3, 1],
    [0, 0, 0],
  ])("page %i sur %i feuilles → %i", (page, pages, attendue) => {
    expect(pageDansLesBornes(page, pages)).toBe(attendue);
  });
});

describe("zoom ajusté", () => {
  const portrait = TAILLE_NOMINALE.portrait;

  it.each<[ModeZoom, number, number, number, number]>([
    // Narrower than the sheet: the sheet fits the width.
    ["width", 600, 900, 1123, 0.7305],
    // Wider: it stays at 100 %.
    ["width", 1400, 900, 1123, 1],
    // The whole page: the height decides.
    ["page", 1160, 700, 1123, 0.6055],
    // Content taller than an A4 sheet makes the page smaller still.
    ["page", 1160, 700, 1500, 0.4533],
    // A tiny stage counts as 240 pixels each way.
    ["width", 100, 100, 1123, 0.3023],
    // Never under 20 %.
    ["page", 1160, 100, 5000, 0.2],
  ])("mode %s, scène %i × %i, feuille de %i px de haut → %f", (mode, largeur, hauteur, hauteurFeuille, attendu) => {
    expect(zoomAjuste(mode, 1, { largeur, hauteur }, portrait, hauteurFeuille)).toBe(attendu);
  });

  it("le mode manuel garde le zoom", () => {
    expect(zoomAjuste("manual", 1.36, { largeur: 300, hauteur: 300 }, portrait, 1123)).toBe(1.36);
  });

  it("un écart de 0,004 au plus ne change rien", () => {
    const scene = { largeur: 600, hauteur: 900 };
    expect(zoomAjuste("width", 0.733, scene, portrait, 1123)).toBe(0.733);
    expect(zoomAjuste("width", 0.736, scene, portrait, 1123)).toBe(0.7305);
  });

  it("le paysage se règle sur sa propre largeur", () => {
    expect(zoomAjuste("width", 1, { largeur: 1000, hauteur: 900 }, TAILLE_NOMINALE.landscape, 794)).toBe(0.8727);
  });
});

describe("pas de zoom", () => {
  const appliquer = (depart: number, sens: 1 | -1, fois: number) =>
    Array.from({ length: fois }).reduce<number>((zoom) => zoomPas(zoom, sens), depart);

  it("cinq « + » depuis 100 % donnent 160 %", () => {
    expect(appliquer(1, 1, 5)).toBe(1.6);
    expect(texteZoom(appliquer(1, 1, 5))).toBe("160 %");
  });

  it("« − » s'arrête à 20 % et « + » à 200 %", () => {
    expect(appliquer(1, -1, 20)).toBe(0.2);
    expect(texteZoom(appliquer(1, -1, 20))).toBe("20 %");
    expect(appliquer(1, 1, 20)).toBe(2);
  });

  it("part d'un zoom ajusté et arrondit à trois décimales", () => {
    expect(zoomPas(0.7305, 1)).toBe(0.851);
    expect(texteZoom(0.7305)).toBe("73 %");
  });
});

describe("cadre de la feuille", () => {
  it.each([
    [1, 1123, { largeur: 794, hauteur: 1123 }],
    [0.7305, 1123, { largeur: 581, hauteur: 821 }],
    [0.5, 1500, { largeur: 397, hauteur: 750 }],
    [0.5, 800, { largeur: 397, hauteur: 562 }],
  ])("zoom %f, hauteur %i → %j", (zoom, hauteur, attendu) => {
    expect(tailleCadre(TAILLE_NOMINALE.portrait, hauteur, zoom)).toEqual(attendu);
  });
});
