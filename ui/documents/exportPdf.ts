// A document's PDF as base64, or saved into the documents folder (or downloaded).
import { definitionPdf } from "./definitionPdf";
import { structurePourPdf } from "./imagesDocument";
import { pdfEnBase64 } from "./moteurPdf";
import { sauverFichier } from "./sauverFichier";
import type { DescriptionDocument, ResultatExportPdf, ResultatPdfBase64 } from "./types";

/** Errors of the PDF writer are raised to the caller. */
export async function genererPdfBase64(description: DescriptionDocument): Promise<ResultatPdfBase64> {
  const definition = definitionPdf({ ...description, structure: await structurePourPdf(description.structure) });
  return { ok: true, base64: await pdfEnBase64(definition), definition };
}

const avecExtensionPdf = (nomFichier: string): string =>
  /\.pdf$/i.test(nomFichier) ? nomFichier : `${nomFichier}.pdf`;

/** Saving never raises (its failure is the message); the PDF writer's errors do. */
export async function exporterPdf(
  description: DescriptionDocument,
  nomFichier: string,
  ouvrirApres = false,
): Promise<ResultatExportPdf> {
  const { base64, definition } = await genererPdfBase64(description);
  const sauvegarde = await sauverFichier(avecExtensionPdf(nomFichier), "application/pdf", base64, ouvrirApres);
  return { ...sauvegarde, definition };
}
