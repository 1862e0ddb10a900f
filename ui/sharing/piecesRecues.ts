// Files guests attached, read from the host before their batch is stored:
// the stored batch then holds the bytes, and the host may drop its copy once
// it hears the batch is stored.
import { base64EnOctets } from "../store/base64";
import { empreinteFichier } from "../store/empreinte";
import { lirePieceWifi, type MutationTiree } from "./commandesHote";

/** The bridge carries a file a megabyte at a time. */
const OCTETS_PAR_PARTIE = 1 << 20;

/** The file's bytes, or null when the host no longer has them. */
export async function lireOctetsPiece(id: string): Promise<Blob | null> {
  const parties: Uint8Array<ArrayBuffer>[] = [];
  for (let debut = 0; ; ) {
    const partie = await lirePieceWifi(id, debut, OCTETS_PAR_PARTIE);
    if (!partie.ok) return null;
    const octets = base64EnOctets(partie.base64);
    parties.push(octets);
    debut += octets.length;
    if (partie.fin) return new Blob(parties);
    if (octets.length === 0) throw new Error("Lecture de la pièce jointe interrompue.");
  }
}

/**
 * Each attached file of the batch with its bytes; bytes the host lost, or
 * that differ from what the guest's device sent, come as null (the file is
 * then not stored).
 */
export async function joindreOctetsDuLot(mutations: readonly MutationTiree[]): Promise<MutationTiree[]> {
  const completees: MutationTiree[] = [];
  for (const mutation of mutations) {
    const piece = mutation.piece;
    if (mutation.type !== "piece_jointe" || typeof piece?.id !== "string") {
      completees.push(mutation);
      continue;
    }
    const contenu = await lireOctetsPiece(piece.id);
    const intact = contenu !== null && contenu.size === piece.taille && (await empreinteFichier(contenu)) === piece.sha256;
    completees.push({ ...mutation, contenu: intact ? contenu : null });
  }
  return completees;
}
