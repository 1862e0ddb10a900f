import { sha256 } from "@noble/hashes/sha2.js";
import { bytesToHex, utf8ToBytes } from "@noble/hashes/utils.js";

/**
 * SHA-256 of the UTF-8 text, as 64 lower-case hexadecimal characters.
 * Synchronous on purpose: it runs inside database transactions, which
 * commit as soon as the code awaits anything but their own requests.
 */
export function empreinteSha256(texte: string): string {
  return bytesToHex(sha256(utf8ToBytes(texte)));
}

const OCTETS_PAR_TRANCHE_EMPREINTE = 256 << 10;

/**
 * SHA-256 of a file's bytes, read a quarter megabyte at a time with a pause
 * between slices, so that a 20 MB scan never freezes the page (and works on
 * a phone's plain-HTTP page, where Web Crypto is absent).
 */
export async function empreinteFichier(fichier: Blob): Promise<string> {
  const calcul = sha256.create();
  for (let debut = 0; debut < fichier.size; debut += OCTETS_PAR_TRANCHE_EMPREINTE) {
    calcul.update(new Uint8Array(await fichier.slice(debut, debut + OCTETS_PAR_TRANCHE_EMPREINTE).arrayBuffer()));
  }
  return bytesToHex(calcul.digest());
}
