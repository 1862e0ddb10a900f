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
