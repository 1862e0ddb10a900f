import { describe, expect, it } from "vitest";
import { fusionnerStructure } from "../socle/structure";
import type { AlignementResolu, DescriptionDocument } from "./types";
import { feuillesDocument, lignesMetaFeuille, piedFeuille, sousTitreFeuille } from "./VisualiseurDocumentFeuilles";

const alignement = (h: AlignementResolu["h"]): AlignementResolu => ({ h, v: "middle", pad: "normal" });

/** 33 records numbered from 1, each with its own alignment so that slices can be followed. */
const liste = (orientation: "portrait" | "landscape"): DescriptionDocument => ({
  titre: "État — Vœux",
  dateDocument: "05/03/2026",
  structure: fusionnerStructure({}),
  entetes: ["N°", "Montant"],
  lignes: Array.from({ length: 33 }, (_, i) => [String(i + 1), "10 FCFA"]),
  alignementsCellules: Array.from({ length: 33 }, (_, i) => [alignement(i % 2 ? "right" : "center"), alignement("right")]),
  ligneTotaux: ["TOTAL (33)", "330 FCFA"],
  alignements: ["left", "right"],
  signable: true,
  orientation,
});

describe("feuilles du visualiseur", () => {
  it("33 fiches en portrait : 16, 16 puis 1 ; totaux et signature sur la troisième seulement", () => {
    const feuilles = feuillesDocument(liste("portrait"));
    expect(feuilles.map((f) => f.lignes.map((l) => l[0]))).toEqual([
      Array.from({ length: 16 }, (_, i) => String(i + 1)),
      Array.from({ length: 16 }, (_, i) => String(i + 17)),
      ["33"],
    ]);
    expect(feuilles.map((f) => f.ligneTotaux?.[0])).toEqual([undefined, undefined, "TOTAL (33)"]);
    expect(feuilles.map((f) => f.signature)).toEqual([false, false, true]);
  });

  it("33 fiches en paysage : 10, 10, 10 puis 3", () => {
    const feuilles = feuillesDocument(liste("landscape"));
    expect(feuilles.map((f) => [f.premiereLigne, f.lignes.length])).toEqual([
      [0, 10],
      [10, 10],
      [20, 10],
      [30, 3],
    ]);
    expect(feuilles.map((f) => f.signature)).toEqual([false, false, false, true]);
  });

  it("les alignements des cellules suivent la position de la ligne dans tout le document", () => {
    const [, deuxieme] = feuillesDocument(liste("portrait"));
    // Row 17 of the document (index 16) is even: centred.
    expect(deuxieme?.alignementsCellules[0]?.[0]?.h).toBe("center");
    expect(deuxieme?.alignementsCellules[1]?.[0]?.h).toBe("right");
  });

  it("un document sans ligne a une feuille, avec sa signature ; non signable, aucune", () => {
    const vide = { ...liste("portrait"), lignes: [], alignementsCellules: undefined };
    expect(feuillesDocument(vide)).toEqual([
      { premiereLigne: 0, lignes: [], alignementsCellules: [], ligneTotaux: ["TOTAL (33)", "330 FCFA"], signature: true },
    ]);
    expect(feuillesDocument({ ...vide, signable: false })[0]?.signature).toBe(false);
  });
});

describe("textes de la feuille", () => {
  it("en-tête de droite : mentions, référence, date puis format", () => {
    const description = { ...liste("landscape"), reference: "VOEU-001" };
    expect(lignesMetaFeuille(description)).toEqual([
      "République du Congo",
      "Devise : FCFA (XAF)",
      "Réf. : VOEU-001",
      "Date : 05/03/2026",
      "Format : A4 Paysage",
    ]);
  });

  it.each([
    ["portrait", 6, "Format Portrait (A4 vertical) (210 × 297 mm) · 6 colonnes"],
    ["landscape", 9, "Format Paysage (A4 horizontal) (297 × 210 mm) · 9 colonnes"],
    ["portrait", 0, "Format Portrait (A4 vertical) (210 × 297 mm)"],
  ] as const)("sous-titre %s, %i colonnes", (orientation, colonnes, attendu) => {
    expect(sousTitreFeuille(orientation, colonnes)).toBe(attendu);
  });

  it.each([
    ["portrait", 2, 3, "A4 Portrait · Page 2 / 3"],
    ["landscape", 1, 1, "A4 Paysage · Page 1 / 1"],
  ] as const)("pied %s", (orientation, page, pages, attendu) => {
    expect(piedFeuille(orientation, page, pages)).toBe(attendu);
  });
});
