// The viewer's own sharing: the PDF saved under its sharing name, ready to be
// attached to a message by the user.
import { sauverFichier } from "./sauverFichier";

/** Produces the document's PDF as base64 (`genererPdfBase64` of the document). */
export type GenerateurPdf = () => Promise<{ base64: string }>;

export async function partagerFichier(nomFichier: string, base64: string): Promise<string> {
  const sauvegarde = await sauverFichier(nomFichier, "application/pdf", base64, false);
  return sauvegarde.ok ? `Fichier prêt à partager : ${sauvegarde.chemin || nomFichier}` : sauvegarde.message;
}

/** The message to show; a writer error gives "Partage PDF impossible.". */
export async function partagerPdf(generer: GenerateurPdf, nomFichier: string): Promise<string> {
  try {
    const { base64 } = await generer();
    return await partagerFichier(nomFichier, base64);
  } catch {
    return "Partage PDF impossible.";
  }
}
