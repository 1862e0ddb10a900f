// The encrypted backup envelope: PBKDF2-SHA-256 then AES-256-GCM, every
// parameter written in the file as plain numbers, so that any standard
// implementation can open it.
import { AssemblageContenu, chiffrementSansGel } from "./chiffrementSansGel";
import { lireEnveloppeTexte } from "./enveloppeTexte";
import { cederLaMain } from "./lots";
import { estObjet } from "./validation";

export const ITERATIONS_SAUVEGARDE = 600000;
// A crafted file could ask for billions of rounds and keep a restore busy for hours.
export const ITERATIONS_MAXIMALES = 10_000_000;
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

export async function chiffrerSauvegarde(contenu: unknown, phrase: string): Promise<EnveloppeSauvegarde> {
  if (typeof phrase !== "string" || phrase.length < LONGUEUR_MIN_PHRASE) {
    throw new Error("La phrase de sauvegarde doit contenir au moins 6 caractères.");
  }
  const sel = crypto.getRandomValues(new Uint8Array(OCTETS_SEL));
  const iv = crypto.getRandomValues(new Uint8Array(OCTETS_IV));
  const clair = new TextEncoder().encode(JSON.stringify(contenu));
  let chiffre = new ArrayBuffer(0);
  await chiffrementSansGel({ operation: "encrypt", phrase, sel, iv, iterations: ITERATIONS_SAUVEGARDE, donnees: clair }, (morceau) => {
    if ("chiffre" in morceau) chiffre = morceau.chiffre;
  });
  return {
    version: 1,
    algorithme: "AES-256-GCM",
    kdf: "PBKDF2-SHA-256",
    iterations: ITERATIONS_SAUVEGARDE,
    sel: [...sel],
    iv: [...iv],
    donnees: await enNombres(new Uint8Array(chiffre)),
  };
}

/** Bytes as plain numbers, a slice at a time: millions of them would otherwise freeze the page. */
async function enNombres(octets: Uint8Array): Promise<number[]> {
  const nombres = new Array<number>(octets.length);
  for (let position = 0; position < octets.length; position += 1) {
    nombres[position] = octets[position] as number;
    if ((position & 0x3ffff) === 0x3ffff) await cederLaMain();
  }
  return nombres;
}

function octets(valeur: unknown, nom: string): Uint8Array<ArrayBuffer> {
  if (!Array.isArray(valeur) || !valeur.every((n) => Number.isInteger(n) && n >= 0 && n <= 255)) {
    throw new Error(`Enveloppe de sauvegarde invalide : ${nom}.`);
  }
  return Uint8Array.from(valeur as number[]);
}

/** A decrypted content, with the salt and rounds that opened it (the attachments use the same key). */
export interface ContenuDechiffre {
  contenu: unknown;
  sel: Uint8Array<ArrayBuffer>;
  iterations: number;
}

async function dechiffrer(enveloppe: Record<string, unknown>, donnees: Uint8Array<ArrayBuffer>, phrase: string): Promise<ContenuDechiffre> {
  const sel = octets(enveloppe.sel, "sel");
  const iv = octets(enveloppe.iv, "iv");
  if (sel.length === 0 || iv.length !== OCTETS_IV || donnees.length < OCTETS_ETIQUETTE) {
    throw new Error("Enveloppe de sauvegarde invalide.");
  }
  const declarees = enveloppe.iterations;
  if (typeof declarees === "number" && declarees > ITERATIONS_MAXIMALES) {
    throw new Error("Sauvegarde refusée : elle demande plus de 10 000 000 itérations PBKDF2.");
  }
  const iterations = Number.isInteger(declarees) && (declarees as number) > 0 ? (declarees as number) : ITERATIONS_SAUVEGARDE;
  const assemblage = new AssemblageContenu();
  await chiffrementSansGel({ operation: "decrypt", phrase: String(phrase), sel, iv, iterations, donnees }, (morceau) =>
    assemblage.recevoir(morceau),
  );
  return { contenu: assemblage.contenu(), sel, iterations };
}

/** Decrypts and parses; fails on a wrong phrase, a damaged or a foreign envelope. */
export async function dechiffrerSauvegarde(enveloppe: unknown, phrase: string): Promise<unknown> {
  if (!estObjet(enveloppe)) throw new Error("Enveloppe de sauvegarde invalide.");
  return (await dechiffrer(enveloppe, octets(enveloppe.donnees, "donnees"), phrase)).contenu;
}

/** The same from a backup file's text, read without freezing the page. */
export async function dechiffrerTexteSauvegarde(texte: string, phrase: string): Promise<ContenuDechiffre> {
  const { objet, donnees } = await lireEnveloppeTexte(texte);
  return dechiffrer(objet, donnees, phrase);
}
