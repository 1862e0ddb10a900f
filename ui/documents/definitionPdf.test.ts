import { describe, expect, it } from "vitest";
import { fusionnerStructure } from "../socle/structure";
import { definitionPdf } from "./definitionPdf";
import type { CellulePdf, ContenuPdf, DescriptionDocument, NoeudPdf, Orientation } from "./types";

const PNG = "data:image/png;base64,iVBORw0KGgo=";

function description(valeurs: Partial<DescriptionDocument> = {}): DescriptionDocument {
  return {
    titre: "État — Vœux",
    dateDocument: "05/03/2026",
    structure: fusionnerStructure({ nomOrganisme: "Lycée Savorgnan", niveaux: ["Direction", "", "Scolarité"] }),
    entetes: ["A", "B"],
    lignes: [
      ["a1", "b1"],
      ["a2", "b2"],
      ["a3", "b3"],
    ],
    alignements: ["left", "right"],
    signable: true,
    orientation: "portrait",
    ...valeurs,
  };
}

const noeuds = (contenu: ContenuPdf[]): NoeudPdf[] => contenu.filter((n): n is NoeudPdf => typeof n !== "string");

function tableau(doc: DescriptionDocument): NoeudPdf & { table: NonNullable<NoeudPdf["table"]> } {
  const noeud = noeuds(definitionPdf(doc).content).find((n) => n.table);
  if (!noeud?.table) throw new Error("pas de tableau");
  return noeud as NoeudPdf & { table: NonNullable<NoeudPdf["table"]> };
}

/** Every text of a node tree, in reading order. */
function textes(contenu: ContenuPdf | ContenuPdf[] | undefined): string[] {
  if (contenu === undefined) return [];
  if (typeof contenu === "string") return [contenu];
  if (Array.isArray(contenu)) return contenu.flatMap(textes);
  const propre = typeof contenu.text === "string" ? [contenu.text] : textes(contenu.text);
  return [...propre, ...textes(contenu.stack), ...textes(contenu.columns)];
}

/** Every image of a node tree. */
function images(contenu: ContenuPdf | ContenuPdf[] | undefined): NoeudPdf[] {
  if (contenu === undefined || typeof contenu === "string") return [];
  if (Array.isArray(contenu)) return contenu.flatMap(images);
  return [...(contenu.image ? [contenu] : []), ...images(contenu.stack), ...images(contenu.columns)];
}

const signature = (doc: DescriptionDocument): NoeudPdf | undefined =>
  noeuds(definitionPdf(doc).content).find((n) => n.unbreakable);

const colonnes = (n: number) => Array.from({ length: n }, (_, i) => `C${i}`);

describe("page", () => {
  it.each([
    ["portrait", 9, 539],
    ["landscape", 8.5, 786],
  ] as const)("%s : marges, police de base, bande de couleur à 74 %", (orientation, taille, largeur) => {
    const def = definitionPdf(description({ orientation }));
    expect(def.pageOrientation).toBe(orientation);
    expect(def.pageMargins).toEqual([28, 28, 28, 42]);
    expect(def.defaultStyle).toEqual({ font: "Roboto", fontSize: taille, color: "#111318" });
    const [bande] = noeuds(def.content);
    const [bleu, jaune] = bande?.canvas ?? [];
    expect(bleu).toMatchObject({ x: 0, w: Math.round(0.74 * largeur), h: 5, color: "#1D3F91" });
    expect(jaune).toMatchObject({ x: bleu?.w, w: largeur - (bleu?.w ?? 0), h: 5, color: "#E8A808" });
  });

  it("titre en capitales, pied « A4 Portrait · Page {p} sur {n} »", () => {
    const def = definitionPdf(description());
    expect(textes(def.content)).toContain("ÉTAT — VŒUX");
    expect(textes(def.footer?.(2, 3))).toContain("A4 Portrait · Page 2 sur 3");
    expect(textes(definitionPdf(description({ orientation: "landscape" })).footer?.(1, 1))).toContain(
      "A4 Paysage · Page 1 sur 1",
    );
  });

  it("en-tête : organisme et niveaux non vides, mentions, référence et date à droite", () => {
    const doc = description({ reference: "VOEU-ORV-001" });
    const [, enTete] = noeuds(definitionPdf(doc).content);
    const [gauche, , droite] = (enTete?.columns ?? []) as NoeudPdf[];
    expect(gauche?.stack).toEqual(["Lycée Savorgnan", "Direction", "Scolarité"]);
    expect(droite?.stack).toEqual(["République du Congo", "Devise : FCFA (XAF)", "Réf. : VOEU-ORV-001", "Date : 05/03/2026"]);
    expect(textes(definitionPdf(description()).content).some((t) => t.startsWith("Réf."))).toBe(false);
  });

  it.each([
    [true, PNG, 1],
    [false, PNG, 0],
    [true, undefined, 0],
  ])("logo affiché=%s, image=%s : %i logo au centre", (afficherLogo, logoDataUrl, attendu) => {
    const structure = fusionnerStructure({ afficherLogo, ...(logoDataUrl ? { logoDataUrl } : {}) });
    const [, enTete] = noeuds(definitionPdf(description({ structure, signable: false })).content);
    const logos = images(enTete);
    expect(logos).toHaveLength(attendu);
    if (attendu) expect(logos[0]).toMatchObject({ image: PNG, fit: [96, 54], alignment: "center" });
  });
});

describe("tableau", () => {
  it.each([
    ["portrait", 6, 8.2],
    ["portrait", 5, 9],
    ["landscape", 8, 8],
    ["landscape", 7, 8.5],
  ] as const)("%s à %i colonnes : cellules de %s points", (orientation, n, taille) => {
    const doc = description({ orientation, entetes: colonnes(n), lignes: [colonnes(n)], alignements: [] });
    const cellules = tableau(doc).table.body.flat();
    expect(new Set(cellules.map((c) => c.fontSize))).toEqual(new Set([taille]));
  });

  it("en-tête répété, lignes jamais coupées, zébrage des lignes d'indice impair, ligne de totaux", () => {
    const { table } = tableau(description({ ligneTotaux: ["TOTAL (3)", "9 FCFA"] }));
    expect(table.headerRows).toBe(1);
    expect(table.dontBreakRows).toBe(true);
    const [entete, l0, l1, l2, totaux] = table.body as [CellulePdf[], CellulePdf[], CellulePdf[], CellulePdf[], CellulePdf[]];
    expect(entete[0]).toMatchObject({ text: "A", bold: true, color: "#FFFFFF", fillColor: "#1D3F91" });
    expect([l0[0]?.fillColor, l1[0]?.fillColor, l2[0]?.fillColor]).toEqual([undefined, "#F8FAFC", undefined]);
    expect(totaux[1]).toMatchObject({ text: "9 FCFA", bold: true, fillColor: "#E4E7EC", alignment: "right" });
  });

  it("largeurs données seulement quand il y en a une par en-tête, sinon parts égales", () => {
    expect(tableau(description({ largeursColonnes: ["34%", "66%"] })).table.widths).toEqual(["34%", "66%"]);
    expect(tableau(description({ largeursColonnes: ["34%"] })).table.widths).toEqual(["*", "*"]);
  });

  it("alignement : celui de la cellule, sinon celui de la colonne, sinon à gauche", () => {
    const resolu = { h: "center", v: "middle", pad: "normal" } as const;
    const doc = description({
      alignements: ["right"],
      alignementsEntetes: [resolu],
      alignementsCellules: [[resolu]],
    });
    const [entete, l0, l1] = tableau(doc).table.body;
    expect(entete?.map((c) => c.alignment)).toEqual(["center", "left"]);
    expect(l0?.map((c) => c.alignment)).toEqual(["center", "left"]);
    expect(l1?.map((c) => c.alignment)).toEqual(["right", "left"]);
  });

  it.each([
    ["top", "normal", [0, 0, 0, 5]],
    ["bottom", "compact", [0, 3, 0, 0]],
    ["top", "confort", [0, 0, 0, 8]],
    ["middle", "confort", [0, 4, 0, 4]],
    ["middle", "normal", undefined],
  ] as const)("marges de l'alignement vertical %s en densité %s", (v, pad, marge) => {
    const doc = description({ alignementsCellules: [[{ h: "left", v, pad }]] });
    expect(tableau(doc).table.body[1]?.[0]?.margin).toEqual(marge);
  });

  it.each([
    ["compact", "landscape", 3.5, 3],
    ["normal", "landscape", 5, 4.8],
    ["normal", "portrait", 4.5, 4.8],
    ["confort", "portrait", 7, 7.2],
    ["compact", "portrait", 3.5, 3],
  ] as const)("marges intérieures en densité %s, %s", (densiteTableau, orientation, horizontal, vertical) => {
    const { layout } = tableau(description({ densiteTableau, orientation: orientation as Orientation }));
    expect([layout?.paddingLeft(0), layout?.paddingRight(1), layout?.paddingTop(0), layout?.paddingBottom(2)]).toEqual([
      horizontal,
      horizontal,
      vertical,
      vertical,
    ]);
  });

  it("traits : bords extérieurs épais et foncés, trait sous l'en-tête épais mais clair", () => {
    const { layout } = tableau(description()); // 4 rows, 2 columns
    const horizontaux = [0, 1, 2, 3, 4].map((i) => [layout?.hLineWidth(i), layout?.hLineColor(i)]);
    expect(horizontaux).toEqual([
      [0.9, "#64748B"],
      [0.9, "#94A3B8"],
      [0.65, "#94A3B8"],
      [0.65, "#94A3B8"],
      [0.9, "#64748B"],
    ]);
    const verticaux = [0, 1, 2].map((i) => [layout?.vLineWidth(i), layout?.vLineColor(i)]);
    expect(verticaux).toEqual([
      [0.9, "#64748B"],
      [0.65, "#94A3B8"],
      [0.9, "#64748B"],
    ]);
  });
});

describe("bloc de signature", () => {
  it("ville vide et fonction vide : « Fait à ________ » et « Le Responsable », place pour signer", () => {
    const structure = fusionnerStructure({ villeSignature: " ", signataireFonction: "" });
    const bloc = signature(description({ structure }));
    expect(bloc).toMatchObject({ unbreakable: true, margin: [0, 22, 0, 0] });
    expect(textes(bloc)).toEqual(["", "Fait à ________, le 05/03/2026", "Le Responsable", "Signature et cachet"]);
  });

  it("signature et cachet importés : images côte à côte et « Signature importée », puis le signataire", () => {
    const structure = fusionnerStructure({
      apposerSignature: true,
      signatureDataUrl: PNG,
      apposerCachet: true,
      cachetDataUrl: "data:image/jpeg;base64,/9j/",
      signataireTitre: "Dr",
      signataireNom: "Anne Mabiala",
    });
    const bloc = signature(description({ structure }));
    expect(images(bloc).map((i) => i.fit)).toEqual([
      [105, 64],
      [72, 72],
    ]);
    expect(textes(bloc)).toContain("Signature importée");
    expect(textes(bloc)).not.toContain("Signature et cachet");
    expect(textes(bloc).at(-1)).toBe("Dr Anne Mabiala");
  });

  it("une image non apposée n'est pas imprimée", () => {
    const structure = fusionnerStructure({ apposerSignature: false, signatureDataUrl: PNG });
    expect(images(signature(description({ structure })))).toEqual([]);
  });

  it("absent quand le document n'est pas signable", () => {
    expect(signature(description({ signable: false }))).toBeUndefined();
  });
});
