import type { Fiche, TableModule } from "../catalogue";
import { dansTransaction, estTableModule, type TransactionEcriture } from "./base";
import { consignerHistorique, MAGASIN_HISTORIQUE } from "./historique";
import { ajouterAuJournal } from "./journal";
import { MAGASIN_PIECES_JOINTES, supprimerPiecesDesFiches } from "./piecesJointes";
import { ecrireTombstonesDans, fusionnerListes, lireTombstonesDans } from "./tombstones";

function verifierTable(table: string): asserts table is TableModule {
  if (!estTableModule(table)) throw new Error(`Table de module inconnue : ${table}.`);
}

/** Work of a caller that must be kept or lost together with the write (the stores of the write's transaction). */
export type EtapeCommune = (transaction: TransactionEcriture) => Promise<void>;

const texteNonVide = (valeur: unknown): string | undefined =>
  valeur === undefined || valeur === null || valeur === "" ? undefined : String(valeur);

/**
 * The one write of a record: versions and timestamps are set here, a replay
 * of the same `op_uuid` changes nothing, and the record, its tombstone and
 * its journal entry are written together or not at all (with `etapeCommune`,
 * run even when the write is a replay).
 */
export async function enregistrerFiche(
  table: string,
  fiche: Record<string, unknown>,
  utilisateur: string,
  estFormation = false,
  etapeCommune?: EtapeCommune,
): Promise<Fiche> {
  verifierTable(table);
  const maintenant = new Date().toISOString();
  const id = texteNonVide(fiche.id) ?? crypto.randomUUID();
  const op = texteNonVide(fiche.op_uuid) ?? crypto.randomUUID();
  return dansTransaction([table, "journal", "meta", MAGASIN_HISTORIQUE], async (transaction) => {
    const magasin = transaction.objectStore(table);
    const stockee = (await magasin.get(id)) as Fiche | undefined;
    await etapeCommune?.(transaction);
    if (stockee && stockee.op_uuid === op) return stockee;
    const version = (Number(stockee?.version_enregistrement) || 0) + 1;
    const nouvelle: Fiche = {
      est_exemple: false,
      ...stockee,
      ...fiche,
      id,
      op_uuid: op,
      version_enregistrement: version,
      cree_le: stockee?.cree_le ?? maintenant,
      modifie_le: maintenant,
      est_formation: estFormation,
    };
    await magasin.put(nouvelle);
    if (!estFormation) {
      const tombstones = await lireTombstonesDans(transaction);
      const vivantes = tombstones.filter((tombstone) => tombstone.table !== table || tombstone.id !== id);
      const revenue = vivantes.length !== tombstones.length;
      if (revenue) await ecrireTombstonesDans(transaction, vivantes);
      const action = revenue ? "restauration" : stockee ? "modification" : "creation";
      await consignerHistorique(transaction, table, stockee, nouvelle, utilisateur, action);
      await ajouterAuJournal(
        transaction,
        utilisateur,
        stockee ? "MODIFICATION" : "CREATION",
        `${table}:${id}`,
        `version=${version}`,
      );
    }
    return nouvelle;
  });
}

/** Deletes the records and leaves a tombstone for each id given, even for records that were not there. */
export async function supprimerFiches(
  table: string,
  ids: readonly string[],
  utilisateur: string,
  etapeCommune?: EtapeCommune,
): Promise<number> {
  verifierTable(table);
  if (ids.length === 0) return 0;
  const maintenant = new Date().toISOString();
  return dansTransaction([table, "journal", "meta", MAGASIN_HISTORIQUE, MAGASIN_PIECES_JOINTES], async (transaction) => {
    const magasin = transaction.objectStore(table);
    const supprimees = (await Promise.all(ids.map((id) => magasin.get(String(id))))) as (Fiche | undefined)[];
    for (const fiche of supprimees) if (fiche) await consignerHistorique(transaction, table, fiche, undefined, utilisateur, "suppression");
    await Promise.all(ids.map((id) => magasin.delete(String(id))));
    await supprimerPiecesDesFiches(transaction, table, ids.map(String), utilisateur);
    const nouvelles = ids.map((id) => ({ table, id: String(id), deleted_at: maintenant, deleted_by: utilisateur }));
    await ecrireTombstonesDans(transaction, fusionnerListes(await lireTombstonesDans(transaction), nouvelles));
    await ajouterAuJournal(transaction, utilisateur, "SUPPRESSION_GROUPEE", table, `nb=${ids.length}`);
    await etapeCommune?.(transaction);
    return ids.length;
  });
}
