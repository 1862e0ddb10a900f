// A backup file read a megabyte at a time: the envelope's usual members
// (the part every version reads) as one text, then the attachments' member
// line by line, never the whole file at once.
import { MEMBRE_DONNEES_PIECES } from "./sauvegardePieces";

const OCTETS_PAR_LECTURE = 1 << 20;
const MARQUE = `"${MEMBRE_DONNEES_PIECES}"`;

export interface FichierSauvegardeLu {
  /** The envelope without the attachments' member: what an earlier version would read. */
  enveloppe: string;
  /** The attachments' member, line by line; absent in a backup without one. */
  lignesPieces?: AsyncIterable<string>;
}

async function* tranchesDe(source: string | Blob): AsyncGenerator<string> {
  if (typeof source === "string") {
    yield source;
    return;
  }
  const decodeur = new TextDecoder("utf-8", { fatal: true });
  for (let debut = 0; debut < source.size; debut += OCTETS_PAR_LECTURE) {
    const octets = new Uint8Array(await source.slice(debut, debut + OCTETS_PAR_LECTURE).arrayBuffer());
    yield decodeur.decode(octets, { stream: debut + OCTETS_PAR_LECTURE < source.size });
  }
}

/** The lines that follow, from `reste` then from the rest of the slices. */
async function* lignesApres(reste: string, suite: AsyncIterator<string>): AsyncGenerator<string> {
  let tampon = reste;
  for (;;) {
    let fin = tampon.indexOf("\n");
    while (fin >= 0) {
      const ligne = tampon.slice(0, fin).trim();
      tampon = tampon.slice(fin + 1);
      if (ligne.startsWith("{")) yield ligne;
      fin = tampon.indexOf("\n");
    }
    const prochaine = await suite.next();
    if (prochaine.done) break;
    tampon += prochaine.value;
  }
  if (tampon.trim().startsWith("{")) yield tampon.trim();
}

export async function lireFichierSauvegarde(source: string | Blob): Promise<FichierSauvegardeLu> {
  const tranches = tranchesDe(source);
  let tete = "";
  let marque = -1;
  for (let tranche = await tranches.next(); !tranche.done; tranche = await tranches.next()) {
    // The mark may straddle two slices: look again from just before the join.
    const depuis = Math.max(0, tete.length - MARQUE.length);
    tete += tranche.value;
    if (marque < 0) marque = tete.indexOf(MARQUE, depuis);
    const ouverture = marque < 0 ? -1 : tete.indexOf("[", marque + MARQUE.length);
    if (ouverture < 0) continue;
    const enveloppe = `${tete.slice(0, marque).replace(/,\s*$/, "")}\n}`;
    return { enveloppe, lignesPieces: lignesApres(tete.slice(ouverture + 1), tranches) };
  }
  if (marque >= 0) throw new Error("Enveloppe de sauvegarde invalide.");
  return { enveloppe: tete };
}
