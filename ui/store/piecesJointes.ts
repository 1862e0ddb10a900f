// Files attached to a record (scans of diplomas, passports, proofs): their
// own store, beside the records, so that lists stay light. Every addition,
// renaming and deletion is journalled with the file's SHA-256.
import type { TableModule } from "../catalogue";
import { dansTransaction, estTableModule, ouvrirBase, type TransactionEcriture } from "./base";
import { empreinteFichier } from "./empreinte";
import type { EtapeCommune } from "./fiches";
import { ajouterAuJournal } from "./journal";

export const MAGASIN_PIECES_JOINTES = "pieces_jointes";
export const TAILLE_MAX_PIECE_JOINTE = 20 * 1024 * 1024;

export type TypePieceJointe = "application/pdf" | "image/jpeg" | "image/png" | "image/webp";

export interface PieceJointe {
  id: string;
  table: TableModule;
  fiche_id: string;
  /** "{table}:{fiche_id}", the index that finds a record's files. */
  cle_fiche: string;
  nom_fichier: string;
  type_media: TypePieceJointe;
  taille: number;
  sha256: string;
  ajoute_le: string;
  ajoute_par: string;
  contenu: Blob;
}

export type DescriptionPieceJointe = Omit<PieceJointe, "contenu">;

export const cleFiche = (table: string, ficheId: string): string => `${table}:${ficheId}`;

const EXTENSIONS: Record<TypePieceJointe, string> = {
  "application/pdf": ".pdf",
  "image/jpeg": ".jpg",
  "image/png": ".png",
  "image/webp": ".webp",
};

const commencePar = (octets: Uint8Array, debut: number, attendus: readonly number[]): boolean =>
  attendus.every((octet, i) => octets[debut + i] === octet);

const ascii = (texte: string): number[] => [...texte].map((c) => c.charCodeAt(0));

/** The type the bytes themselves show: a renamed file is judged by what it holds, not by its name. */
export function typeSelonContenu(entete: Uint8Array): TypePieceJointe | undefined {
  if (commencePar(entete, 0, ascii("%PDF-"))) return "application/pdf";
  if (commencePar(entete, 0, [0xff, 0xd8, 0xff])) return "image/jpeg";
  if (commencePar(entete, 0, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return "image/png";
  if (commencePar(entete, 0, ascii("RIFF")) && commencePar(entete, 8, ascii("WEBP"))) return "image/webp";
  return undefined;
}

const megaOctets = (octets: number): string =>
  `${(octets / (1024 * 1024)).toLocaleString("fr-FR", { maximumFractionDigits: 1 })} Mo`;

/** "1,2 Mo", "340 Ko": the size as the lists show it. */
export function tailleLisible(octets: number): string {
  return octets >= 1024 * 1024 ? megaOctets(octets) : `${Math.max(1, Math.round(octets / 1024))} Ko`;
}

const EXTENSION_CONNUE = /\.(pdf|jpe?g|png|webp)$/i;

/**
 * A file name without folders or control characters, never empty, whose
 * extension tells its real type: a PNG sent as "scan.pdf" becomes "scan.png",
 * so that the program that opens it later is the right one.
 */
export function nomPieceNettoye(nom: string, type: TypePieceJointe): string {
  // eslint-disable-next-line no-control-regex
  const propre = nom.replace(/[\u0000-\u001f\u007f/\\]/g, " ").replace(/\s+/g, " ").trim().slice(0, 120);
  const extension = EXTENSION_CONNUE.exec(propre)?.[0].toLowerCase();
  const juste = extension === EXTENSIONS[type] || (type === "image/jpeg" && extension === ".jpeg");
  if (juste) return propre;
  const racine = (extension ? propre.slice(0, -extension.length) : propre).trim();
  return `${racine || "piece-jointe"}${EXTENSIONS[type]}`;
}

export class RefusPieceJointe extends Error {}

/** The file's real type, or the French reason it is refused. */
export async function verifierPieceJointe(fichier: Blob, nom: string): Promise<TypePieceJointe> {
  if (fichier.size === 0) throw new RefusPieceJointe(`« ${nom} » est vide.`);
  if (fichier.size > TAILLE_MAX_PIECE_JOINTE) {
    throw new RefusPieceJointe(
      `« ${nom} » pèse ${megaOctets(fichier.size)} : une pièce jointe ne peut dépasser ${megaOctets(TAILLE_MAX_PIECE_JOINTE)}.`,
    );
  }
  const type = typeSelonContenu(new Uint8Array(await fichier.slice(0, 16).arrayBuffer()));
  if (!type) throw new RefusPieceJointe(`« ${nom} » n'est ni un PDF ni une image JPEG, PNG ou WebP : seuls ces formats sont acceptés.`);
  return type;
}

function verifierTable(table: string): asserts table is TableModule {
  if (!estTableModule(table)) throw new Error(`Table de module inconnue : ${table}.`);
}

/** Checks, hashes and stores the file for the record; the description stored. */
export async function ajouterPieceJointe(
  table: string,
  ficheId: string,
  fichier: Blob,
  nom: string,
  utilisateur: string,
): Promise<DescriptionPieceJointe> {
  verifierTable(table);
  const type = await verifierPieceJointe(fichier, nom);
  const sha256 = await empreinteFichier(fichier);
  const piece: PieceJointe = {
    id: crypto.randomUUID(),
    table,
    fiche_id: ficheId,
    cle_fiche: cleFiche(table, ficheId),
    nom_fichier: nomPieceNettoye(nom, type),
    type_media: type,
    taille: fichier.size,
    sha256,
    ajoute_le: new Date().toISOString(),
    ajoute_par: utilisateur,
    // Stored with its real type, whatever the picker said.
    contenu: new Blob([fichier], { type }),
  };
  await dansTransaction([MAGASIN_PIECES_JOINTES, "journal"], async (transaction) => {
    const magasin = transaction.objectStore(MAGASIN_PIECES_JOINTES);
    // Two files added in the same millisecond still list in the order they came.
    const precedentes = (await magasin.index("cle_fiche").getAll(piece.cle_fiche)) as PieceJointe[];
    const derniere = precedentes.reduce((max, p) => (p.ajoute_le > max ? p.ajoute_le : max), "");
    if (derniere >= piece.ajoute_le) piece.ajoute_le = new Date(Date.parse(derniere) + 1).toISOString();
    await magasin.add(piece);
    await ajouterAuJournal(transaction, utilisateur, "AJOUT_PIECE_JOINTE", piece.cle_fiche, `fichier=${piece.nom_fichier};sha256=${sha256}`);
  });
  return sansContenu(piece);
}

/** What a guest's device says of a file it attached; the bytes come apart. */
export type PieceVenueDAilleurs = Pick<PieceJointe, "id" | "table" | "fiche_id" | "nom_fichier" | "ajoute_le" | "ajoute_par">;

/**
 * A file a guest attached, pulled from the Wi-Fi: kept under the id the host
 * gave it, so that a batch handed twice stores it once. Nothing is stored when
 * its record is gone or the bytes are refused; `etapeCommune` runs in the same
 * transaction either way. Answers whether it was stored.
 */
export async function recevoirPieceJointe(
  recue: PieceVenueDAilleurs,
  contenu: Blob,
  etapeCommune?: EtapeCommune,
): Promise<boolean> {
  verifierTable(recue.table);
  const type = await verifierPieceJointe(contenu, recue.nom_fichier).catch(() => undefined);
  const sha256 = type ? await empreinteFichier(contenu) : "";
  return dansTransaction([MAGASIN_PIECES_JOINTES, "journal", "meta", recue.table], async (transaction) => {
    await etapeCommune?.(transaction);
    const magasin = transaction.objectStore(MAGASIN_PIECES_JOINTES);
    const fiche = await transaction.objectStore(recue.table).get(recue.fiche_id);
    if (!type || fiche === undefined || (await magasin.get(recue.id)) !== undefined) return false;
    const piece: PieceJointe = {
      ...recue,
      cle_fiche: cleFiche(recue.table, recue.fiche_id),
      nom_fichier: nomPieceNettoye(recue.nom_fichier, type),
      type_media: type,
      taille: contenu.size,
      sha256,
      contenu: new Blob([contenu], { type }),
    };
    await magasin.add(piece);
    await ajouterAuJournal(transaction, piece.ajoute_par, "AJOUT_PIECE_JOINTE", piece.cle_fiche, `fichier=${piece.nom_fichier};sha256=${sha256}`);
    return true;
  });
}

function sansContenu(piece: PieceJointe): DescriptionPieceJointe {
  const { contenu: _contenu, ...description } = piece;
  return description;
}

async function pieceExistante(transaction: TransactionEcriture, id: string): Promise<PieceJointe> {
  const piece = (await transaction.objectStore(MAGASIN_PIECES_JOINTES).get(id)) as PieceJointe | undefined;
  if (!piece) throw new Error("Cette pièce jointe n'existe plus.");
  return piece;
}

export async function renommerPieceJointe(id: string, nouveauNom: string, utilisateur: string): Promise<DescriptionPieceJointe> {
  return dansTransaction([MAGASIN_PIECES_JOINTES, "journal"], async (transaction) => {
    const piece = await pieceExistante(transaction, id);
    const renommee = { ...piece, nom_fichier: nomPieceNettoye(nouveauNom, piece.type_media) };
    await transaction.objectStore(MAGASIN_PIECES_JOINTES).put(renommee);
    await ajouterAuJournal(transaction, utilisateur, "RENOMMAGE_PIECE_JOINTE", piece.cle_fiche, `fichier=${renommee.nom_fichier};sha256=${piece.sha256}`);
    return sansContenu(renommee);
  });
}

export async function supprimerPieceJointe(id: string, utilisateur: string): Promise<void> {
  await dansTransaction([MAGASIN_PIECES_JOINTES, "journal"], async (transaction) => {
    const piece = await pieceExistante(transaction, id);
    await transaction.objectStore(MAGASIN_PIECES_JOINTES).delete(id);
    await journaliserSuppression(transaction, piece, utilisateur);
  });
}

const journaliserSuppression = (transaction: TransactionEcriture, piece: DescriptionPieceJointe, utilisateur: string) =>
  ajouterAuJournal(transaction, utilisateur, "SUPPRESSION_PIECE_JOINTE", piece.cle_fiche, `fichier=${piece.nom_fichier};sha256=${piece.sha256}`);

/**
 * Inside a deletion of records: their files go with them, each journalled.
 * The caller's transaction must cover this store and the journal.
 */
export async function supprimerPiecesDesFiches(
  transaction: TransactionEcriture,
  table: string,
  ids: readonly string[],
  utilisateur: string,
): Promise<void> {
  const magasin = transaction.objectStore(MAGASIN_PIECES_JOINTES);
  for (const id of ids) {
    const cles = await magasin.index("cle_fiche").getAllKeys(cleFiche(table, id));
    for (const cle of cles) {
      const piece = (await magasin.get(cle)) as PieceJointe;
      await magasin.delete(cle);
      await journaliserSuppression(transaction, piece, utilisateur);
    }
  }
}

/** A record's files, oldest first, without their bytes. */
export async function listerPiecesJointes(table: string, ficheId: string): Promise<DescriptionPieceJointe[]> {
  const base = await ouvrirBase();
  const pieces = (await base.getAllFromIndex(MAGASIN_PIECES_JOINTES, "cle_fiche", cleFiche(table, ficheId))) as PieceJointe[];
  return pieces.map(sansContenu).sort((a, b) => a.ajoute_le.localeCompare(b.ajoute_le));
}

/** Every attachment of the store, without their bytes. */
export async function toutesLesPiecesJointes(): Promise<DescriptionPieceJointe[]> {
  return ((await (await ouvrirBase()).getAll(MAGASIN_PIECES_JOINTES)) as PieceJointe[]).map(sansContenu);
}

/** The file's bytes, with its description. */
export async function lirePieceJointe(id: string): Promise<PieceJointe | undefined> {
  return (await (await ouvrirBase()).get(MAGASIN_PIECES_JOINTES, id)) as PieceJointe | undefined;
}

/** How many files each record of the table has; records without any are absent. */
export async function compterPiecesJointes(table: string): Promise<Map<string, number>> {
  const debut = `${table}:`;
  const index = (await ouvrirBase()).transaction(MAGASIN_PIECES_JOINTES).store.index("cle_fiche");
  const comptes = new Map<string, number>();
  // A key cursor: the bytes are never read to count.
  for (let curseur = await index.openKeyCursor(IDBKeyRange.bound(debut, `${debut}\uffff`)); curseur; curseur = await curseur.continue()) {
    const ficheId = String(curseur.key).slice(debut.length);
    comptes.set(ficheId, (comptes.get(ficheId) ?? 0) + 1);
  }
  return comptes;
}
