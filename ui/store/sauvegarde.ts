// Encrypted backups: the five module tables, the records' history, the
// organisation settings and the attachments, restored all at once or not at all.
import { catalogueModules, type Fiche, type TableModule } from "../catalogue";
import { dansTransaction, ecrireValeur, IDENTIFIANT_PAQUET } from "./base";
import { chiffrerSauvegarde, dechiffrerTexteSauvegarde } from "./chiffrement";
import { enveloppeEnTexte } from "./enveloppeTexte";
import { TYPE_JSON, type OuvrirEnregistrement } from "./fichiers";
import { lireToutHistorique, MAGASIN_HISTORIQUE, type EntreeHistorique } from "./historique";
import { lireFichierSauvegarde } from "./lectureSauvegarde";
import { ajouterAuJournal } from "./journal";
import { lireTable } from "./lectures";
import { ecrireParLots, type Avancement, type Progression } from "./lots";
import { MAGASIN_PIECES_JOINTES, toutesLesPiecesJointes, type DescriptionPieceJointe, type PieceJointe } from "./piecesJointes";
import { clePieces, descriptionsPieces, ecrirePiecesChiffrees, MEMBRE_DONNEES_PIECES, relirePiecesChiffrees } from "./sauvegardePieces";
import { estListeDeFiches, estObjet } from "./validation";

export const MESSAGE_SAUVEGARDE_INVALIDE = "Phrase secrète incorrecte ou fichier de sauvegarde invalide.";

export type ContenuSauvegarde = {
  application: string;
  exporte_le: string;
  structure: unknown;
  historique?: EntreeHistorique[];
  /** The attachments' descriptions; their bytes follow the envelope. */
  pieces_jointes?: DescriptionPieceJointe[];
} & Partial<Record<TableModule, Fiche[]>>;

export interface ResultatRestauration {
  tablesRestaurees: number;
  lignesRestaurees: number;
  structure?: Record<string, unknown>;
}

/** Every record of every module table, training and sample records included, and the settings in use. */
export async function construireContenuSauvegarde(structure: unknown): Promise<ContenuSauvegarde> {
  const contenu: ContenuSauvegarde = { application: IDENTIFIANT_PAQUET, exporte_le: new Date().toISOString(), structure };
  for (const module of catalogueModules) contenu[module.table] = await lireTable(module.table);
  contenu.historique = await lireToutHistorique();
  contenu.pieces_jointes = await toutesLesPiecesJointes();
  return contenu;
}

/**
 * Builds, encrypts and saves the backup, its attachments written a piece at
 * a time after the records. A failure to build or encrypt is raised (and
 * what was written is dropped); a failed save comes back as its message.
 */
export async function exporterSauvegarde(
  phrase: string,
  structure: unknown,
  ouvrir: OuvrirEnregistrement,
): Promise<{ ok: boolean; message: string }> {
  const contenu = await construireContenuSauvegarde(structure);
  const enveloppe = await chiffrerSauvegarde(contenu, phrase);
  const texte = await enveloppeEnTexte({ ...enveloppe });
  const pieces = contenu.pieces_jointes ?? [];
  const fichier = ouvrir(`orv-sauvegarde-${Date.now()}.veldor.json`, TYPE_JSON);
  try {
    if (pieces.length === 0) {
      await fichier.ajouter(texte);
    } else {
      await fichier.ajouter(`${texte.slice(0, texte.lastIndexOf("}")).trimEnd()},\n  "${MEMBRE_DONNEES_PIECES}": [`);
      const cle = await clePieces(phrase, Uint8Array.from(enveloppe.sel), enveloppe.iterations);
      await ecrirePiecesChiffrees(pieces, cle, fichier.ajouter);
      await fichier.ajouter("\n  ]\n}");
    }
  } catch (erreur) {
    await fichier.abandonner();
    throw erreur;
  }
  const resultat = await fichier.terminer();
  return resultat.ok ? { ok: true, message: `Sauvegarde chiffrée AES-256-GCM créée. ${resultat.message}` } : resultat;
}

interface ContenuVerifie {
  tables: [TableModule, Fiche[]][];
  structure?: Record<string, unknown>;
  historique: EntreeHistorique[];
}

/** The tables and settings a decrypted content carries, once their shape is known to be sound. */
function verifierContenu(contenu: unknown): ContenuVerifie {
  if (!estObjet(contenu)) throw new Error(MESSAGE_SAUVEGARDE_INVALIDE);
  const tables: [TableModule, Fiche[]][] = [];
  for (const { table } of catalogueModules) {
    if (!Object.hasOwn(contenu, table)) continue;
    const fiches = contenu[table];
    if (!estListeDeFiches(fiches)) throw new Error(MESSAGE_SAUVEGARDE_INVALIDE);
    tables.push([table, fiches]);
  }
  if (contenu.structure !== undefined && !estObjet(contenu.structure)) throw new Error(MESSAGE_SAUVEGARDE_INVALIDE);
  // An older backup has no history: its records start without one.
  const historique = contenu.historique ?? [];
  if (!estListeDeFiches(historique)) throw new Error(MESSAGE_SAUVEGARDE_INVALIDE);
  return { tables, structure: contenu.structure, historique: historique as unknown as EntreeHistorique[] };
}

/**
 * Replaces each module table the content holds, and the attachments when
 * `pieces` is given, stores its settings and journals the restore, in one
 * transaction: a failure anywhere leaves the store exactly as it was. The
 * history is replaced by the backup's, so that it matches the restored
 * records. Accounts, journal, tombstones, invitations and training results
 * are not part of a backup and stay untouched; so do the attachments when
 * the backup has none of its own (one made before they existed).
 */
export async function restaurerSauvegarde(
  contenu: unknown,
  utilisateur: string,
  progression?: Progression,
  pieces?: readonly PieceJointe[],
): Promise<ResultatRestauration> {
  const { tables, structure, historique } = verifierContenu(contenu);
  const avancement: Avancement = { faites: 0, total: tables.reduce((n, [, fiches]) => n + fiches.length, 0), progression };
  progression?.(0, avancement.total);
  const magasins = [
    ...tables.map(([table]) => table),
    "parametres",
    "journal",
    MAGASIN_HISTORIQUE,
    ...(pieces ? [MAGASIN_PIECES_JOINTES] : []),
  ];
  await dansTransaction(magasins, async (transaction) => {
    for (const [table, fiches] of tables) {
      await transaction.objectStore(table).clear();
      await ecrireParLots(transaction, table, fiches, avancement);
    }
    await transaction.objectStore(MAGASIN_HISTORIQUE).clear();
    await Promise.all(historique.map((entree) => transaction.objectStore(MAGASIN_HISTORIQUE).put(entree)));
    if (pieces) {
      const magasin = transaction.objectStore(MAGASIN_PIECES_JOINTES);
      await magasin.clear();
      // One request at a time: each holds a file, and their answers keep the transaction alive.
      for (const piece of pieces) await magasin.put(piece);
    }
    if (structure) await ecrireValeur(transaction, "parametres", "structure", structure);
    await ajouterAuJournal(
      transaction,
      utilisateur,
      "RESTAURATION_SAUVEGARDE",
      "base_locale",
      `tables=${tables.length};lignes=${avancement.total}`,
    );
  });
  return { tablesRestaurees: tables.length, lignesRestaurees: avancement.total, ...(structure ? { structure } : {}) };
}

async function* aucuneLigne(): AsyncGenerator<string> {}

/**
 * The restore of a backup file (its text, or the file itself, read a
 * megabyte at a time): any failure gives the one invalid-file message, and
 * nothing changes. The attachments are decrypted and checked before the
 * transaction starts, since it cannot wait for anything but the store.
 */
export async function restaurerFichierSauvegarde(
  source: string | Blob,
  phrase: string,
  utilisateur: string,
  progression?: Progression,
): Promise<ResultatRestauration> {
  try {
    const { enveloppe, lignesPieces } = await lireFichierSauvegarde(source);
    const { contenu, sel, iterations } = await dechiffrerTexteSauvegarde(enveloppe, phrase);
    const descriptions = estObjet(contenu) ? descriptionsPieces(contenu) : undefined;
    let pieces: PieceJointe[] | undefined;
    if (descriptions) {
      const cle = await clePieces(phrase, sel, iterations);
      let lues = 0;
      pieces = await relirePiecesChiffrees(lignesPieces ?? aucuneLigne(), descriptions, cle, () =>
        progression?.(++lues, descriptions.length),
      );
    }
    return await restaurerSauvegarde(contenu, utilisateur, progression, pieces);
  } catch {
    throw new Error(MESSAGE_SAUVEGARDE_INVALIDE);
  }
}
