// The module screen's documents: file names, and the export, print and blank
// sheet actions answered as the status line shows them, with the orientation.
import type { DefinitionModule, Fiche } from "../catalogue";
import { exporterPdf } from "../documents/exportPdf";
import { genererFicheVierge } from "../documents/ficheVierge";
import { libelleOrientation } from "../documents/gabarit";
import { imprimerDocument } from "../documents/imprimerDocument";
import type { PreferencesOrientation } from "../documents/orientations";
import type { DescriptionDocument, Orientation, StructureDocument } from "../documents/types";

/** "module1-portrait-1767225600000.pdf": a new name for every export. */
export const nomFichierExport = (idModule: string, orientation: Orientation, maintenantMs: number = Date.now()): string =>
  `${idModule}-${orientation}-${maintenantMs}.pdf`;

/** "module1-portrait.pdf": the name the viewer shares the PDF under. */
export const nomFichierPartage = (idModule: string, orientation: Orientation): string => `${idModule}-${orientation}.pdf`;

/** "{message} (Portrait (A4 vertical))". */
export const messageAvecOrientation = (message: string, orientation: Orientation | undefined): string =>
  `${message} (${libelleOrientation(orientation)})`;

/** The selected records that are shown, in shown order. */
export const selectionAffichee = (affichees: readonly Fiche[], selection: ReadonlySet<string>): Fiche[] =>
  affichees.filter((fiche) => selection.has(fiche.id));

/** The blank sheet follows the list orientation once it was changed during this visit. */
export const orientationFicheVierge = (orientations: PreferencesOrientation, listeChangee: boolean): Orientation =>
  listeChangee ? orientations.liste : orientations.vierge;

const texteErreur = (erreur: unknown): string => (erreur instanceof Error ? erreur.message : String(erreur));

/** Saves the document's PDF (and opens it when asked); answers the status message. */
export async function exporterDocument(
  description: DescriptionDocument,
  idModule: string,
  ouvrirApres = false,
): Promise<string> {
  const orientation = description.orientation ?? "portrait";
  try {
    const resultat = await exporterPdf(description, nomFichierExport(idModule, orientation), ouvrirApres);
    return messageAvecOrientation(resultat.message, orientation);
  } catch (erreur) {
    return `Erreur export PDF : ${texteErreur(erreur)}`;
  }
}

export function imprimerDocumentModule(description: DescriptionDocument): string {
  try {
    return messageAvecOrientation(imprimerDocument(description).message, description.orientation);
  } catch (erreur) {
    return `Erreur impression : ${texteErreur(erreur)}`;
  }
}

export async function exporterFicheVierge(
  module: DefinitionModule,
  structure: StructureDocument,
  orientation: Orientation,
): Promise<string> {
  try {
    return messageAvecOrientation((await genererFicheVierge(module, structure, orientation)).message, orientation);
  } catch (erreur) {
    return `Erreur export PDF : ${texteErreur(erreur)}`;
  }
}
