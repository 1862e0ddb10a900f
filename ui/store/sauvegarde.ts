// Encrypted backups: the five module tables, the records' history and the
// organisation settings, restored all at once or not at all.
import { catalogueModules, type Fiche, type TableModule } from "../catalogue";
import { dansTransaction, ecrireValeur, IDENTIFIANT_PAQUET } from "./base";
import { chiffrerSauvegarde, dechiffrerTexteSauvegarde } from "./chiffrement";
import { enveloppeEnTexte } from "./enveloppeTexte";
import { TYPE_JSON, type SauverTexte } from "./fichiers";
import { lireToutHistorique, MAGASIN_HISTORIQUE, type EntreeHistorique } from "./historique";
import { ajouterAuJournal } from "./journal";
import { lireTable } from "./lectures";
import { ecrireParLots, type Avancement, type Progression } from "./lots";
import { estListeDeFiches, estObjet } from "./validation";

export const MESSAGE_SAUVEGARDE_INVALIDE = "Phrase secrète incorrecte ou fichier de sauvegarde invalide.";

export type ContenuSauvegarde = {
  application: string;
  exporte_le: string;
  structure: unknown;
  historique?: EntreeHistorique[];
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
  return contenu;
}

/**
 * Builds, encrypts and saves the backup. A failure to build or encrypt is
 * raised; a failed save comes back as the save's message.
 */
export async function exporterSauvegarde(
  phrase: string,
  structure: unknown,
  sauver: SauverTexte,
): Promise<{ ok: boolean; message: string }> {
  const enveloppe = await chiffrerSauvegarde(await construireContenuSauvegarde(structure), phrase);
  const texte = await enveloppeEnTexte({ ...enveloppe });
  const resultat = await sauver(`orv-sauvegarde-${Date.now()}.veldor.json`, TYPE_JSON, texte);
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
 * Replaces each module table the content holds, stores its settings and
 * journals the restore, in one transaction: a failure anywhere leaves the
 * store exactly as it was. The history is replaced by the backup's, so that
 * it matches the restored records. Accounts, journal, tombstones,
 * invitations and training results are not part of a backup and stay untouched.
 */
export async function restaurerSauvegarde(
  contenu: unknown,
  utilisateur: string,
  progression?: Progression,
): Promise<ResultatRestauration> {
  const { tables, structure, historique } = verifierContenu(contenu);
  const avancement: Avancement = { faites: 0, total: tables.reduce((n, [, fiches]) => n + fiches.length, 0), progression };
  progression?.(0, avancement.total);
  const magasins = [...tables.map(([table]) => table), "parametres", "journal", MAGASIN_HISTORIQUE];
  await dansTransaction(magasins, async (transaction) => {
    for (const [table, fiches] of tables) {
      await transaction.objectStore(table).clear();
      await ecrireParLots(transaction, table, fiches, avancement);
    }
    await transaction.objectStore(MAGASIN_HISTORIQUE).clear();
    await Promise.all(historique.map((entree) => transaction.objectStore(MAGASIN_HISTORIQUE).put(entree)));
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

/** The restore of a backup file's text: any failure gives the one invalid-file message, and nothing changes. */
export async function restaurerFichierSauvegarde(
  texte: string,
  phrase: string,
  utilisateur: string,
  progression?: Progression,
): Promise<ResultatRestauration> {
  try {
    return await restaurerSauvegarde(await dechiffrerTexteSauvegarde(texte, phrase), utilisateur, progression);
  } catch {
    throw new Error(MESSAGE_SAUVEGARDE_INVALIDE);
  }
}
