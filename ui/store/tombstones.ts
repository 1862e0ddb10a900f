import { dansTransaction, ecrireValeur, estTableModule, lireValeur, type TransactionEcriture } from "./base";
import { journaliser } from "./journal";
import { MAGASIN_PIECES_JOINTES, supprimerPiecesDesFiches } from "./piecesJointes";

export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
}

export const LIMITE_TOMBSTONES = 2000;
const CLE_TOMBSTONES = "tombstones_sync";

const texte = (valeur: unknown): string => (valeur === undefined || valeur === null ? "" : String(valeur));

/** Lists coming from packages or snapshots may hold anything; keep the objects, as text fields. */
function normaliser(liste: unknown): Tombstone[] {
  if (!Array.isArray(liste)) return [];
  return liste
    .filter((element): element is Record<string, unknown> => typeof element === "object" && element !== null)
    .map((element) => ({
      table: texte(element.table),
      id: texte(element.id),
      deleted_at: texte(element.deleted_at),
      deleted_by: texte(element.deleted_by),
    }));
}

/**
 * A map keyed by table and id that keeps the order in which keys first came
 * in: a newer tombstone replaces an older one in place. The oldest are cut.
 */
export function fusionnerListes(stockees: readonly Tombstone[], nouvelles: readonly Tombstone[]): Tombstone[] {
  const parCle = new Map<string, Tombstone>();
  for (const tombstone of [...stockees, ...nouvelles]) parCle.set(`${tombstone.table}|${tombstone.id}`, tombstone);
  return [...parCle.values()].slice(-LIMITE_TOMBSTONES);
}

export async function lireTombstonesDans(transaction: TransactionEcriture): Promise<Tombstone[]> {
  return normaliser(await lireValeur("meta", CLE_TOMBSTONES, transaction));
}

export function ecrireTombstonesDans(transaction: TransactionEcriture, liste: Tombstone[]): Promise<void> {
  return ecrireValeur(transaction, "meta", CLE_TOMBSTONES, liste);
}

export async function lireTombstones(): Promise<Tombstone[]> {
  return normaliser(await lireValeur("meta", CLE_TOMBSTONES));
}

export function fusionnerTombstones(liste: readonly unknown[]): Promise<Tombstone[]> {
  return dansTransaction(["meta"], async (transaction) => {
    const fusion = fusionnerListes(await lireTombstonesDans(transaction), normaliser(liste));
    await ecrireTombstonesDans(transaction, fusion);
    return fusion;
  });
}

/** Deletes the records named by another copy (deletion wins), then keeps the tombstones travelling. */
export async function appliquerTombstones(liste: readonly unknown[], utilisateur: string): Promise<number> {
  const tombstones = normaliser(liste);
  if (tombstones.length === 0) return 0;
  let supprimes = 0;
  for (const { table, id } of tombstones) {
    if (!estTableModule(table) || id === "") continue;
    const supprime = await dansTransaction([table, "journal", MAGASIN_PIECES_JOINTES], async (transaction) => {
      const magasin = transaction.objectStore(table);
      if ((await magasin.getKey(id)) === undefined) return false;
      await magasin.delete(id);
      await supprimerPiecesDesFiches(transaction, table, [id], utilisateur);
      return true;
    });
    if (supprime) supprimes += 1;
  }
  await fusionnerTombstones(tombstones);
  if (supprimes > 0) await journaliser(utilisateur, "SYNC_TOMBSTONES", "sync_locale", `nb=${supprimes}`);
  return supprimes;
}
