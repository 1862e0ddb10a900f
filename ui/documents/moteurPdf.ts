// The PDF writer and its Roboto fonts: loaded on the first document, then kept.
import type { PdfMake } from "pdfmake/build/pdfmake";
import type { DefinitionPdf } from "./types";

const POLICES = {
  Roboto: {
    normal: "Roboto-Regular.ttf",
    bold: "Roboto-Medium.ttf",
    italics: "Roboto-Italic.ttf",
    bolditalics: "Roboto-MediumItalic.ttf",
  },
};

let chargement: Promise<PdfMake> | null = null;

async function charger(): Promise<PdfMake> {
  const [{ default: pdfMake }, { default: polices }] = await Promise.all([
    import("pdfmake/build/pdfmake"),
    import("pdfmake/build/vfs_fonts"),
  ]);
  pdfMake.addVirtualFileSystem(polices);
  pdfMake.addFonts(POLICES);
  // Documents carry their pictures as data URLs: nothing is ever fetched.
  pdfMake.setUrlAccessPolicy(() => false);
  return pdfMake;
}

/** The writer, loading it once; a failed load is tried again next time. */
function chargerPdfMake(): Promise<PdfMake> {
  if (!chargement) {
    chargement = charger();
    chargement.catch(() => {
      chargement = null;
    });
  }
  return chargement;
}

/** The PDF of a definition, as base64. Errors of the writer are raised. */
export async function pdfEnBase64(definition: DefinitionPdf): Promise<string> {
  const pdfMake = await chargerPdfMake();
  return pdfMake.createPdf(definition).getBase64();
}
