// The encrypted backup envelope: PBKDF2-SHA-256 then AES-256-GCM, every
// parameter written in the file as plain numbers, so that any standard
// implementation can open it.
import { estObjet } from "./validation";

export const ITERATIONS_SAUVEGARDE = 600000;
const OCTETS_SEL = 16;
const OCTETS_IV = 12;
const OCTETS_ETIQUETTE = 16;
const LONGUEUR_MIN_PHRASE = 6;

export interface EnveloppeSauvegarde {
  version: 1;
  algorithme: "AES-256-GCM";
  kdf: "PBKDF2-SHA-256";
  iterations: number;
  sel: number[];
  iv: number[];
  donnees: number[];
}

async function deriverCle(phrase: string, sel: Uint8Array<ArrayBuffer>, iterations: number): Promise<CryptoKey> {
  const materiau = await crypto.subtle.importKey("raw", new TextEncoder().encode(phrase), "PBKDF2", false, ["deriveKey"]);
  return crypto.subtle.deriveKey(
    { name: "PBKDF2", hash: "SHA-256", salt: sel, iterations },
    materiau,
    { name: "AES-GCM", length: 256 },
    false,
    ["encrypt", "decrypt"],
  );
}

export async function chiffrerSauvegarde(contenu: unknown, phrase: string): Promise<EnveloppeSauvegarde> {
  if (typeof phrase !== "string" || phrase.length < LONGUEUR_MIN_PHRASE) {
    throw new Error("La phrase de sauvegarde doit contenir au moins 6 caractères.");
  }
  const sel = crypto.getRandomValues(new Uint8Array(OCTETS_SEL));
  const iv = crypto.getRandomValues(new Uint8Array(OCTETS_IV));
  const cle = await deriverCle(phrase, sel, ITERATIONS_SAUVEGARDE);
  const clair = new TextEncoder().encode(JSON.stringify(contenu));
  const chiffre = await crypto.subtle.encrypt({ name: "AES-GCM", iv, tagLength: 128 }, cle, clair);
  return {
    version: 1,
    algorithme: "AES-256-GCM",
    kdf: "PBKDF2-SHA-256",
    iterations: ITERATIONS_SAUVEGARDE,
    sel: [...sel],
    iv: [...iv],
    donnees: [...new Uint8Array(chiffre)],
  };
}

function octets(valeur: unknown, nom: string): Uint8Array<ArrayBuffer> {
  if (!Array.isArray(valeur) || !valeur.every((n) => Number.isInteger(n) && n >= 0 && n <= 255)) {
    throw new Error(`Enveloppe de sauvegarde invalide : ${nom}.`);
  }
  return Uint8Array.from(valeur as number[]);
}

/** Decrypts and parses; fails on a wrong phrase, a damaged or a foreign envelope. */
export async function dechiffrerSauvegarde(enveloppe: unknown, phrase: string): Promise<unknown> {
  if (!estObjet(enveloppe)) throw new Error("Enveloppe de sauvegarde invalide.");
  const sel = octets(enveloppe.sel, "sel");
  const iv = octets(enveloppe.iv, "iv");
  const donnees = octets(enveloppe.donnees, "donnees");
  if (sel.length === 0 || iv.length !== OCTETS_IV || donnees.length < OCTETS_ETIQUETTE) {
    throw new Error("Enveloppe de sauvegarde invalide.");
  }
  const declarees = enveloppe.iterations;
  const iterations = Number.isInteger(declarees) && (declarees as number) > 0 ? (declarees as number) : ITERATIONS_SAUVEGARDE;
  const cle = await deriverCle(String(phrase), sel, iterations);
  const clair = await crypto.subtle.decrypt({ name: "AES-GCM", iv, tagLength: 128 }, cle, donnees);
  return JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(clair));
}
