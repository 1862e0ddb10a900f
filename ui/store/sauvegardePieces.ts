// Attachments in an encrypted backup. Their descriptions travel inside the
// encrypted content; their bytes follow the envelope's usual members in one
// more member, a line per quarter megabyte: each line is a piece of a file
// encrypted on its own (AES-256-GCM, a fresh IV, and the file's id, its rank
// and whether it is the last as additional data, so pieces cannot be
// swapped, reordered or cut off unseen). A backup of hundreds of megabytes
// is thus written and read a slice at a time, and an earlier version,
// which reads only the members it knows, still restores its records.
import { base64EnOctets, octetsEnBase64 } from "./base64";
import { empreinteFichier } from "./empreinte";
import { lirePieceJointe, type DescriptionPieceJointe, type PieceJointe, type TypePieceJointe } from "./piecesJointes";
import { cederLaMain } from "./lots";
import { estObjet } from "./validation";

export const MEMBRE_DONNEES_PIECES = "pieces_jointes_donnees";
// Small enough that sealing, encoding and writing one piece is a short task.
const OCTETS_PAR_MORCEAU = 256 << 10;
const OCTETS_IV = 12;
const TYPES: readonly TypePieceJointe[] = ["application/pdf", "image/jpeg", "image/png", "image/webp"];

/** The key of the envelope's phrase and salt, for the attachments' pieces. */
export async function clePieces(phrase: string, sel: Uint8Array<ArrayBuffer>, iterations: number): Promise<CryptoKey> {
  const materiau = await crypto.subtle.importKey("raw", new TextEncoder().encode(phrase), "PBKDF2", false, ["deriveKey"]);
  return crypto.subtle.deriveKey(
    { name: "PBKDF2", hash: "SHA-256", salt: sel, iterations },
    materiau,
    { name: "AES-GCM", length: 256 },
    false,
    ["encrypt", "decrypt"],
  );
}

const donneesAdditionnelles = (id: string, rang: number, fin: boolean) => new TextEncoder().encode(`${id}:${rang}:${fin ? 1 : 0}`);

/**
 * Writes the member's lines, file after file, piece after piece, handing
 * each line to `ecrire` as soon as it is ready: no more than one piece of
 * one file is in memory at a time.
 */
export async function ecrirePiecesChiffrees(
  pieces: readonly DescriptionPieceJointe[],
  cle: CryptoKey,
  ecrire: (texte: string) => Promise<void>,
): Promise<void> {
  let premiere = true;
  for (const description of pieces) {
    const piece = await lirePieceJointe(description.id);
    if (!piece) throw new Error(`Pièce jointe disparue pendant la sauvegarde : ${description.nom_fichier}.`);
    const nombre = Math.max(1, Math.ceil(piece.contenu.size / OCTETS_PAR_MORCEAU));
    for (let rang = 0; rang < nombre; rang += 1) {
      const clair = await piece.contenu.slice(rang * OCTETS_PAR_MORCEAU, (rang + 1) * OCTETS_PAR_MORCEAU).arrayBuffer();
      const iv = crypto.getRandomValues(new Uint8Array(OCTETS_IV));
      const fin = rang === nombre - 1;
      const chiffre = await crypto.subtle.encrypt(
        { name: "AES-GCM", iv, additionalData: donneesAdditionnelles(piece.id, rang, fin), tagLength: 128 },
        cle,
        clair,
      );
      const ligne = JSON.stringify({ id: piece.id, rang, fin, iv: [...iv], donnees: octetsEnBase64(new Uint8Array(chiffre)) });
      await ecrire(`${premiere ? "" : ","}\n    ${ligne}`);
      premiere = false;
    }
  }
}

/** The descriptions a decrypted content carries, checked one by one; undefined when it has none (an older backup). */
export function descriptionsPieces(contenu: Record<string, unknown>): DescriptionPieceJointe[] | undefined {
  const liste = contenu.pieces_jointes;
  if (liste === undefined) return undefined;
  if (!Array.isArray(liste)) throw new Error("Pièces jointes de la sauvegarde invalides.");
  return liste.map((p: unknown) => {
    const valide =
      estObjet(p) &&
      ["id", "table", "fiche_id", "cle_fiche", "nom_fichier", "sha256", "ajoute_le", "ajoute_par"].every((c) => typeof p[c] === "string") &&
      TYPES.includes(p.type_media as TypePieceJointe) &&
      Number.isSafeInteger(p.taille) &&
      (p.taille as number) > 0;
    if (!valide) throw new Error("Pièces jointes de la sauvegarde invalides.");
    return p as unknown as DescriptionPieceJointe;
  });
}

interface LignePiece {
  id: string;
  rang: number;
  fin: boolean;
  iv: number[];
  donnees: string;
}

function lireLigne(texte: string): LignePiece {
  const ligne: unknown = JSON.parse(texte.endsWith(",") ? texte.slice(0, -1) : texte);
  const valide =
    estObjet(ligne) &&
    typeof ligne.id === "string" &&
    Number.isSafeInteger(ligne.rang) &&
    typeof ligne.fin === "boolean" &&
    Array.isArray(ligne.iv) &&
    ligne.iv.length === OCTETS_IV &&
    ligne.iv.every((n) => Number.isInteger(n) && n >= 0 && n <= 255) &&
    typeof ligne.donnees === "string";
  if (!valide) throw new Error("Pièces jointes de la sauvegarde invalides.");
  return ligne as unknown as LignePiece;
}

/**
 * Decrypts the member's lines read from `lignes` and gives back every
 * described attachment whole, its size and SHA-256 checked. A piece
 * missing, doubled, out of order or altered, or a file not described,
 * fails the whole restore.
 */
export async function relirePiecesChiffrees(
  lignes: AsyncIterable<string>,
  descriptions: readonly DescriptionPieceJointe[],
  cle: CryptoKey,
  surPiece: () => void,
): Promise<PieceJointe[]> {
  const attendues = new Map(descriptions.map((d) => [d.id, d]));
  // Each piece becomes a Blob at once: joining Blobs later copies nothing, where one Blob made of many buffers copies them all in one go.
  const enCours = new Map<string, Blob[]>();
  const finies = new Map<string, PieceJointe>();
  for await (const texte of lignes) {
    const ligne = lireLigne(texte);
    const description = attendues.get(ligne.id);
    const morceaux = enCours.get(ligne.id) ?? [];
    if (!description || finies.has(ligne.id) || ligne.rang !== morceaux.length) throw new Error("Pièces jointes de la sauvegarde invalides.");
    const clair = await crypto.subtle.decrypt(
      { name: "AES-GCM", iv: Uint8Array.from(ligne.iv), additionalData: donneesAdditionnelles(ligne.id, ligne.rang, ligne.fin), tagLength: 128 },
      cle,
      base64EnOctets(ligne.donnees),
    );
    morceaux.push(new Blob([clair]));
    enCours.set(ligne.id, morceaux);
    if (!ligne.fin) continue;
    enCours.delete(ligne.id);
    const contenu = new Blob(morceaux, { type: description.type_media });
    if (contenu.size !== description.taille || (await empreinteFichier(contenu)) !== description.sha256) {
      throw new Error("Pièces jointes de la sauvegarde invalides.");
    }
    finies.set(ligne.id, { ...description, contenu });
    surPiece();
    await cederLaMain();
  }
  if (finies.size !== attendues.size) throw new Error("Pièces jointes de la sauvegarde incomplètes.");
  return descriptions.map((d) => finies.get(d.id)!);
}
