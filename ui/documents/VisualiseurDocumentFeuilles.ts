// What each A4 sheet of the viewer holds: its rows, and on the last one only
// the totals row and the signature block; and the texts printed around them.
import { lignesMeta } from "./definitionPdf";
import { libelleFormatDocument, libelleOrientation, orientationValide } from "./gabarit";
import { decouperFeuilles } from "./VisualiseurDocumentMesures";
import type { AlignementResolu, DescriptionDocument, Orientation } from "./types";

export interface FeuilleVisualisee {
  /** Position of the sheet's first row in the whole document (for per-cell alignments). */
  premiereLigne: number;
  lignes: string[][];
  alignementsCellules: (AlignementResolu[] | undefined)[];
  ligneTotaux?: string[];
  signature: boolean;
}

type ContenuFeuilles = Pick<DescriptionDocument, "lignes" | "ligneTotaux" | "alignementsCellules" | "orientation"> & {
  signable?: boolean;
};

/** The sheets of a document; the totals and the signature go on the last one. */
export function feuillesDocument(contenu: ContenuFeuilles): FeuilleVisualisee[] {
  const tranches = decouperFeuilles(contenu.lignes.length, contenu.orientation);
  return tranches.map(({ debut, fin }, index) => {
    const derniere = index === tranches.length - 1;
    return {
      premiereLigne: debut,
      lignes: contenu.lignes.slice(debut, fin),
      alignementsCellules: Array.from({ length: fin - debut }, (_, i) => contenu.alignementsCellules?.[debut + i]),
      ...(derniere && contenu.ligneTotaux ? { ligneTotaux: contenu.ligneTotaux } : {}),
      signature: derniere && contenu.signable !== false,
    };
  });
}

/** Right-hand header lines of a sheet: those of the PDF, then the format. */
export function lignesMetaFeuille(description: DescriptionDocument): string[] {
  return [...lignesMeta(description), `Format : ${libelleFormatDocument(description.orientation)}`];
}

/** "Format Portrait (A4 vertical) (210 × 297 mm) · 6 colonnes". */
export function sousTitreFeuille(orientation: Orientation | undefined, colonnes: number): string {
  const dimensions = orientationValide(orientation) === "landscape" ? "297 × 210 mm" : "210 × 297 mm";
  const base = `Format ${libelleOrientation(orientation)} (${dimensions})`;
  return colonnes > 0 ? `${base} · ${colonnes} colonnes` : base;
}

/** "A4 Portrait · Page 2 / 3". */
export const piedFeuille = (orientation: Orientation | undefined, page: number, pages: number): string =>
  `${libelleFormatDocument(orientation)} · Page ${page} / ${pages}`;
