// A4 page measures and orientation labels shared by the PDF, the print page and the viewer.
import type { GabaritPage, Orientation } from "./types";

const GABARITS: Readonly<Record<Orientation, Readonly<GabaritPage>>> = {
  landscape: {
    largeurUtilePt: 786,
    margePt: 28,
    margeCssMm: 10,
    maxColonnes: 9,
    maxChampsVierge: 8,
    lignesVierge: 10,
    taillePolicePt: 8.5,
  },
  portrait: {
    largeurUtilePt: 539,
    margePt: 28,
    margeCssMm: 12,
    maxColonnes: 6,
    maxChampsVierge: 5,
    lignesVierge: 12,
    taillePolicePt: 9,
  },
};

/** A missing or unknown orientation counts as portrait. */
export function orientationValide(orientation: unknown): Orientation {
  return orientation === "landscape" ? "landscape" : "portrait";
}

export function gabaritPage(orientation: Orientation | undefined): Readonly<GabaritPage> {
  return GABARITS[orientationValide(orientation)];
}

/** "Paysage (A4 horizontal)" or "Portrait (A4 vertical)", as in status messages. */
export function libelleOrientation(orientation: Orientation | undefined): string {
  return orientationValide(orientation) === "landscape" ? "Paysage (A4 horizontal)" : "Portrait (A4 vertical)";
}

/** "A4 Paysage" or "A4 Portrait", as printed on the documents. */
export function libelleFormatDocument(orientation: Orientation | undefined): string {
  return orientationValide(orientation) === "landscape" ? "A4 Paysage" : "A4 Portrait";
}
