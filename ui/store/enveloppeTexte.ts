// The envelope as a file's text. Its bytes are written as plain numbers, one
// per line, so a backup of a few megabytes becomes tens of megabytes of
// text: writing and reading it go slice by slice, giving the page back
// between slices, instead of one JSON call that would freeze the window.
import { cederLaMain } from "./lots";
import { estObjet } from "./validation";

const CARACTERES_PAR_TRANCHE = 1 << 18;
const OCTETS_PAR_TRANCHE = 1 << 17;
const SEPARATEUR = ",\n    ";
const MARQUE = "\u0000donnees\u0000";

/** The same text as `JSON.stringify(enveloppe, null, 2)`, its byte array written in slices. */
export async function enveloppeEnTexte(enveloppe: { donnees: ArrayLike<number> } & Record<string, unknown>): Promise<string> {
  const { donnees } = enveloppe;
  const tranches: string[] = [];
  for (let debut = 0; debut < donnees.length; debut += OCTETS_PAR_TRANCHE) {
    tranches.push(Array.prototype.slice.call(donnees, debut, debut + OCTETS_PAR_TRANCHE).join(SEPARATEUR));
    await cederLaMain();
  }
  const tableau = donnees.length === 0 ? "[]" : `[\n    ${tranches.join(SEPARATEUR)}\n  ]`;
  return JSON.stringify({ ...enveloppe, donnees: MARQUE }, null, 2).replace(JSON.stringify(MARQUE), () => tableau);
}

export interface EnveloppeLue {
  objet: Record<string, unknown>;
  donnees: Uint8Array<ArrayBuffer>;
}

const estEspace = (code: number) => code === 0x20 || code === 0x0a || code === 0x0d || code === 0x09;

/**
 * The numbers 0–255 of a JSON array's inside, read slice by slice up to its
 * closing bracket, whose position comes back with them. The text is never
 * scanned twice: at tens of megabytes, each pass and each copy shows.
 */
async function lireOctets(texte: string, debut: number): Promise<{ octets: Uint8Array<ArrayBuffer>; fin: number }> {
  // Every byte takes at least two characters ("0,"), so this is always enough.
  const octets = new Uint8Array(Math.ceil((texte.length - debut) / 2) + 1);
  let nombre = 0;
  let valeur = -1;
  let termine = false;
  let attendUnNombre = false;
  for (let position = debut; position < texte.length; position += 1) {
    const code = texte.charCodeAt(position);
    if (code >= 0x30 && code <= 0x39) {
      if (termine) throw new Error("Enveloppe de sauvegarde invalide.");
      valeur = (valeur < 0 ? 0 : valeur * 10) + (code - 0x30);
      if (valeur > 255) throw new Error("Enveloppe de sauvegarde invalide.");
    } else if (code === 0x2c) {
      if (valeur < 0) throw new Error("Enveloppe de sauvegarde invalide.");
      octets[nombre++] = valeur;
      valeur = -1;
      termine = false;
      attendUnNombre = true;
    } else if (code === 0x5d) {
      if (valeur >= 0) octets[nombre++] = valeur;
      else if (attendUnNombre) throw new Error("Enveloppe de sauvegarde invalide.");
      return { octets: octets.subarray(0, nombre), fin: position };
    } else if (estEspace(code)) {
      termine = valeur >= 0;
    } else {
      throw new Error("Enveloppe de sauvegarde invalide.");
    }
    if ((position - debut) % CARACTERES_PAR_TRANCHE === CARACTERES_PAR_TRANCHE - 1) await cederLaMain();
  }
  throw new Error("Enveloppe de sauvegarde invalide.");
}

/**
 * Parses a backup file's text. The big `donnees` array is read apart, in
 * slices; the rest of the envelope is small and goes through JSON.
 */
export async function lireEnveloppeTexte(texte: string): Promise<EnveloppeLue> {
  const ouverture = /"donnees"\s*:\s*\[/.exec(texte);
  if (!ouverture) {
    const objet: unknown = JSON.parse(texte);
    if (!estObjet(objet)) throw new Error("Enveloppe de sauvegarde invalide.");
    return { objet, donnees: new Uint8Array(0) };
  }
  const { octets, fin } = await lireOctets(texte, ouverture.index + ouverture[0].length);
  const objet: unknown = JSON.parse(`${texte.slice(0, ouverture.index)}"donnees": []${texte.slice(fin + 1)}`);
  if (!estObjet(objet)) throw new Error("Enveloppe de sauvegarde invalide.");
  return { objet, donnees: octets };
}
