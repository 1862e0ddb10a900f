// The table of a document in the PDF writer's terms: sizes by orientation and
// column count, paddings and vertical margins by density, line widths and colours.
import { PADDING_PDF } from "../disposition";
import { orientationValide } from "./gabarit";
import type {
  AlignementResolu,
  CellulePdf,
  DescriptionDocument,
  Densite,
  DispositionTableauPdf,
  MargesPdf,
  NoeudPdf,
  Orientation,
} from "./types";

export const BLEU = "#1D3F91";
const FOND_LIGNE_PAIRE = "#F8FAFC";
const FOND_TOTAUX = "#E4E7EC";
const BORD_EXTERIEUR = "#64748B";
const BORD_INTERIEUR = "#94A3B8";
const TRAIT_FORT = 0.9;
const TRAIT_FIN = 0.65;

/** Cell text size: smaller once the row gets crowded. */
function taillePoliceCellule(orientation: Orientation, colonnes: number): number {
  if (orientation === "landscape") return colonnes >= 8 ? 8 : 8.5;
  return colonnes >= 6 ? 8.2 : 9;
}

/** Left/right and top/bottom cell padding of a density, in points. */
function paddingCellule(densite: Densite, orientation: Orientation): { horizontal: number; vertical: number } {
  const { horizontal, vertical } = PADDING_PDF[densite];
  return { horizontal: orientation === "landscape" ? horizontal : Math.max(3.5, horizontal - 0.5), vertical };
}

/** Extra margins that push a cell's text to the top or the bottom of its row. */
function margeVerticale(alignement: Pick<AlignementResolu, "v" | "pad"> | undefined): MargesPdf | undefined {
  if (!alignement) return undefined;
  const unite = alignement.pad === "confort" ? 4 : alignement.pad === "compact" ? 1.5 : 2.5;
  if (alignement.v === "top") return [0, 0, 0, 2 * unite];
  if (alignement.v === "bottom") return [0, 2 * unite, 0, 0];
  if (alignement.pad === "confort") return [0, unite, 0, unite];
  return undefined;
}

function cellule(texte: string, alignement: AlignementResolu | undefined, repli: CellulePdf["alignment"]): CellulePdf {
  const marge = margeVerticale(alignement);
  return { text: texte, alignment: alignement?.h ?? repli ?? "left", ...(marge ? { margin: marge } : {}) };
}

/** Outer edges stronger and darker; the rule under the header row strong but light. */
function disposition(lignes: number, colonnes: number, densite: Densite, orientation: Orientation): DispositionTableauPdf {
  const { horizontal, vertical } = paddingCellule(densite, orientation);
  const bordHaut = (i: number) => i === 0 || i === lignes;
  const bordCote = (i: number) => i === 0 || i === colonnes;
  return {
    hLineWidth: (i) => (bordHaut(i) || i === 1 ? TRAIT_FORT : TRAIT_FIN),
    vLineWidth: (i) => (bordCote(i) ? TRAIT_FORT : TRAIT_FIN),
    hLineColor: (i) => (bordHaut(i) ? BORD_EXTERIEUR : BORD_INTERIEUR),
    vLineColor: (i) => (bordCote(i) ? BORD_EXTERIEUR : BORD_INTERIEUR),
    paddingLeft: () => horizontal,
    paddingRight: () => horizontal,
    paddingTop: () => vertical,
    paddingBottom: () => vertical,
  };
}

export function tableauPdf(description: DescriptionDocument): NoeudPdf {
  const orientation = orientationValide(description.orientation);
  const { entetes, lignes, ligneTotaux, alignements } = description;
  const taille = taillePoliceCellule(orientation, entetes.length);
  const entete = entetes.map((texte, c) => ({
    ...cellule(texte, description.alignementsEntetes?.[c], alignements[c]),
    bold: true,
    color: "#FFFFFF",
    fillColor: BLEU,
    fontSize: taille,
  }));
  const corps = lignes.map((ligne, r) =>
    entetes.map((_, c) => ({
      ...cellule(ligne[c] ?? "", description.alignementsCellules?.[r]?.[c], alignements[c]),
      fontSize: taille,
      ...(r % 2 === 1 ? { fillColor: FOND_LIGNE_PAIRE } : {}),
    })),
  );
  const totaux = ligneTotaux
    ? [
        entetes.map((_, c) => ({
          text: ligneTotaux[c] ?? "",
          alignment: alignements[c] ?? "left",
          bold: true,
          fillColor: FOND_TOTAUX,
          fontSize: taille,
        })),
      ]
    : [];
  const body: CellulePdf[][] = [entete, ...corps, ...totaux];
  const largeurs = description.largeursColonnes;
  return {
    table: {
      headerRows: 1,
      dontBreakRows: true,
      widths: largeurs && largeurs.length === entetes.length ? [...largeurs] : entetes.map(() => "*"),
      body,
    },
    layout: disposition(body.length, entetes.length, description.densiteTableau ?? "normal", orientation),
  };
}
