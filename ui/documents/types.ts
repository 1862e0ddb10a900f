// The plain description of one A4 table document, handed by the module screen
// to the PDF writer, the print page and the viewer, and what they answer.
import type { Structure } from "../socle/structure";
import type { AlignementHorizontal, AlignementResolu, Densite, PreferencesAlignement } from "../disposition";
import type { Orientation } from "./orientations";

export type { Orientation, TypeDocument } from "./orientations";
export type { AlignementHorizontal, AlignementResolu, Densite } from "../disposition";

/** What the PDF, the print page and the viewer need of the organisation settings. */
export type StructureDocument = Pick<
  Structure,
  | "nomOrganisme"
  | "niveaux"
  | "mentionsDroite"
  | "villeSignature"
  | "signataireFonction"
  | "signataireTitre"
  | "signataireNom"
  | "afficherLogo"
  | "logoDataUrl"
  | "apposerSignature"
  | "signatureDataUrl"
  | "apposerCachet"
  | "cachetDataUrl"
>;

export interface DescriptionDocument {
  /** Printed in capitals. */
  titre: string;
  /** Shown as "Réf. : …" when present. */
  reference?: string;
  /** "JJ/MM/AAAA". */
  dateDocument: string;
  structure: StructureDocument;
  entetes: string[];
  lignes: string[][];
  ligneTotaux?: string[];
  /** Horizontal alignment per column. */
  alignements: AlignementHorizontal[];
  /** Resolved alignment per header. */
  alignementsEntetes?: AlignementResolu[];
  /** Resolved alignment per row, then per column. */
  alignementsCellules?: AlignementResolu[][];
  /** `normal` when absent. */
  densiteTableau?: Densite;
  /** Percentages such as "34%"; used only when there is one per header. */
  largeursColonnes?: string[];
  signable: boolean;
  /** `portrait` when absent. */
  orientation?: Orientation;
}

/** What `construireDocument` needs beside the module and its records. */
export interface ContexteDocument {
  /** Organisation settings, already merged over the defaults; its `devise` formats the amounts. */
  structure: Structure;
  /** The module's table alignment preferences; the defaults when absent. */
  preferences?: PreferencesAlignement;
  /** The document's date; today when absent. */
  maintenant?: Date;
}

/** Fixed measures of an A4 page in one orientation (PDF points unless said). */
export interface GabaritPage {
  largeurUtilePt: number;
  margePt: number;
  margeCssMm: number;
  /** Columns of a list document. */
  maxColonnes: number;
  /** Fields of a blank entry sheet. */
  maxChampsVierge: number;
  lignesVierge: number;
  taillePolicePt: number;
}

// ---- PDF writer definitions (the subset of the writer's format we use) ----

export type CouleurPdf = string;
/** left, top, right, bottom. */
export type MargesPdf = [number, number, number, number];

export interface StylePdf {
  fontSize?: number;
  bold?: boolean;
  italics?: boolean;
  color?: CouleurPdf;
  alignment?: AlignementHorizontal;
  lineHeight?: number;
  font?: string;
}

export interface FormePdf {
  type: "rect" | "line";
  x?: number;
  y?: number;
  w?: number;
  h?: number;
  color?: CouleurPdf;
  x1?: number;
  y1?: number;
  x2?: number;
  y2?: number;
  lineWidth?: number;
  lineColor?: CouleurPdf;
}

export interface CellulePdf extends StylePdf {
  text: string;
  fillColor?: CouleurPdf;
  margin?: MargesPdf;
}

export interface DispositionTableauPdf {
  hLineWidth(i: number): number;
  vLineWidth(i: number): number;
  hLineColor(i: number): CouleurPdf;
  vLineColor(i: number): CouleurPdf;
  paddingLeft(i: number): number;
  paddingRight(i: number): number;
  paddingTop(i: number): number;
  paddingBottom(i: number): number;
}

export interface NoeudPdf extends StylePdf {
  text?: string | NoeudPdf[];
  stack?: ContenuPdf[];
  columns?: ContenuPdf[];
  columnGap?: number;
  width?: number | string;
  image?: string;
  fit?: [number, number];
  canvas?: FormePdf[];
  table?: { headerRows?: number; dontBreakRows?: boolean; widths: (number | string)[]; body: CellulePdf[][] };
  layout?: DispositionTableauPdf;
  unbreakable?: boolean;
  margin?: MargesPdf;
  /** Name of one of the definition's `styles`. */
  style?: string;
}

export type ContenuPdf = string | NoeudPdf;

export interface DefinitionPdf {
  pageSize: "A4";
  pageOrientation: Orientation;
  pageMargins: MargesPdf;
  defaultStyle: StylePdf;
  styles?: Record<string, StylePdf>;
  content: ContenuPdf[];
  footer?: (page: number, pages: number) => ContenuPdf;
  info?: { title?: string; author?: string; creator?: string; producer?: string };
}

// ---- Answers ----

export interface ResultatPdfBase64 {
  ok: boolean;
  base64: string;
  definition: DefinitionPdf;
}

export interface ResultatExportPdf {
  ok: boolean;
  chemin?: string;
  message: string;
  definition: DefinitionPdf;
}

export interface ResultatImpression {
  ok: boolean;
  message: string;
  definition: DefinitionPdf;
}
