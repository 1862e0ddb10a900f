// Pictures of the organisation settings as the documents may use them: only
// image data URLs, and for the PDF writer only PNG or JPEG (it reads nothing else).
import type { StructureDocument } from "./types";

const DATA_URL_IMAGE = /^data:image\/[a-z0-9.+-]+;base64,[a-z0-9+/=\s]*$/i;
const FORMAT_PDF = /^data:image\/(png|jpe?g);base64,/i;
const CLES_IMAGES = ["logoDataUrl", "signatureDataUrl", "cachetDataUrl"] as const;

/** An inline picture, never an address the page would go and fetch. */
export const estImageIntegree = (adresse: string | undefined): adresse is string =>
  adresse !== undefined && DATA_URL_IMAGE.test(adresse);

/** The picture redrawn as PNG, or undefined when this engine cannot decode it. */
async function redessinerEnPng(adresse: string): Promise<string | undefined> {
  if (typeof document === "undefined" || typeof Image === "undefined") return undefined;
  try {
    const image = new Image();
    image.src = adresse;
    await image.decode();
    const toile = document.createElement("canvas");
    toile.width = image.naturalWidth;
    toile.height = image.naturalHeight;
    const contexte = toile.getContext("2d");
    if (!contexte || toile.width === 0 || toile.height === 0) return undefined;
    contexte.drawImage(image, 0, 0);
    return toile.toDataURL("image/png");
  } catch {
    return undefined;
  }
}

async function imagePourPdf(adresse: string | undefined): Promise<string | undefined> {
  if (!estImageIntegree(adresse)) return undefined;
  return FORMAT_PDF.test(adresse) ? adresse : redessinerEnPng(adresse);
}

/**
 * The settings with pictures the PDF writer can read: WebP and the like are
 * redrawn as PNG, and a picture that cannot be read is left out rather than
 * making the whole document fail.
 */
export async function structurePourPdf<T extends StructureDocument>(structure: T): Promise<T> {
  const resultat: T = { ...structure };
  for (const cle of CLES_IMAGES) {
    if (structure[cle] === undefined) continue;
    const image = await imagePourPdf(structure[cle]);
    if (image === undefined) delete resultat[cle];
    else resultat[cle] = image;
  }
  return resultat;
}
