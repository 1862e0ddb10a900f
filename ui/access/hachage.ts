import { bytesToHex, hexToBytes } from "@noble/hashes/utils.js";

export const ITERATIONS_PBKDF2 = 600000;

/** `octets` bytes from the secure random source, as lower-case hexadecimal. */
export function genererSelHex(octets = 16): string {
  return bytesToHex(crypto.getRandomValues(new Uint8Array(octets)));
}

/** PBKDF2-HMAC-SHA-256 of the secret with the account's salt, 256 bits as lower-case hexadecimal. */
export async function hacherSecret(secret: string, selHex: string, iterations = ITERATIONS_PBKDF2): Promise<string> {
  if (!/^(?:[0-9a-fA-F]{2})*$/.test(selHex)) throw new Error("Sel de compte invalide.");
  const cle = await crypto.subtle.importKey("raw", new TextEncoder().encode(secret), "PBKDF2", false, ["deriveBits"]);
  const bits = await crypto.subtle.deriveBits(
    { name: "PBKDF2", hash: "SHA-256", salt: hexToBytes(selHex), iterations },
    cle,
    256,
  );
  return bytesToHex(new Uint8Array(bits));
}
