// Each record's history: every write through the store keeps, field by field,
// the values it replaced, in the same transaction as the record itself, so
// the two can never disagree. Bounded per record; travels in backups.
import type { Fiche, TableModule } from "../catalogue";
import { ouvrirBase, type TransactionEcriture } from "./base";

export const MAGASIN_HISTORIQUE = "historique";

/** Versions kept per record; the oldest go first. */
export const VERSIONS_GARDEES = 50;

/** "restauration": a record written again after it was deleted. */
export type ActionHistorique = "creation" | "modification" | "suppression" | "restauration";

export interface Changement {
  champ: string;
  avant: unknown;
  apres: unknown;
}

export interface EntreeHistorique {
  id: string;
  table: TableModule;
  fiche_id: string;
  /** "{table}:{id}", the index a record's history is read by. */
  cible: string;
  horodatage: string;
  utilisateur: string;
  action: ActionHistorique;
  /** The record's version after the write; for a deletion, the version deleted. */
  version: number;
  changements: Changement[];
}

/** Bookkeeping the store sets itself: never shown as a change. */
const CHAMPS_TECHNIQUES = new Set(["id", "op_uuid", "version_enregistrement", "cree_le", "modifie_le", "est_formation", "est_exemple"]);

const vide = (valeur: unknown): boolean => valeur === undefined || valeur === null || valeur === "";

function memeValeur(a: unknown, b: unknown): boolean {
  if (vide(a) || vide(b)) return vide(a) && vide(b);
  return typeof a === "object" || typeof b === "object" ? JSON.stringify(a) === JSON.stringify(b) : a === b;
}

/** The fields whose value differs, in the new record's field order, then the fields it no longer has; an empty value is null. */
export function differences(avant: Readonly<Record<string, unknown>> | undefined, apres: Readonly<Record<string, unknown>> | undefined): Changement[] {
  const champs = [...new Set([...Object.keys(apres ?? {}), ...Object.keys(avant ?? {})])];
  return champs
    .filter((champ) => !CHAMPS_TECHNIQUES.has(champ) && !memeValeur(avant?.[champ], apres?.[champ]))
    .map((champ) => ({ champ, avant: vide(avant?.[champ]) ? null : avant![champ], apres: vide(apres?.[champ]) ? null : apres![champ] }));
}

export const cibleHistorique = (table: string, id: string): string => `${table}:${id}`;

const ordreEntrees = (a: EntreeHistorique, b: EntreeHistorique): number =>
  a.horodatage.localeCompare(b.horodatage) || a.version - b.version;

/**
 * Adds the entry of one write inside the caller's transaction, then drops the
 * record's oldest entries beyond `VERSIONS_GARDEES`. A rewrite that changes
 * no field leaves nothing.
 */
export async function consignerHistorique(
  transaction: TransactionEcriture,
  table: TableModule,
  avant: Fiche | undefined,
  apres: Fiche | undefined,
  utilisateur: string,
  action: ActionHistorique,
): Promise<void> {
  const changements = differences(avant, apres);
  if (changements.length === 0 && action === "modification") return;
  const id = String((apres ?? avant)?.id);
  const cible = cibleHistorique(table, id);
  const magasin = transaction.objectStore(MAGASIN_HISTORIQUE);
  const entree: EntreeHistorique = {
    id: crypto.randomUUID(),
    table,
    fiche_id: id,
    cible,
    horodatage: new Date().toISOString(),
    utilisateur,
    action,
    version: Number((apres ?? avant)?.version_enregistrement) || 1,
    changements,
  };
  await magasin.add(entree);
  const entrees = (await magasin.index("cible").getAll(cible)) as EntreeHistorique[];
  const enTrop = entrees.sort(ordreEntrees).slice(0, Math.max(0, entrees.length - VERSIONS_GARDEES));
  await Promise.all(enTrop.map((ancienne) => magasin.delete(ancienne.id)));
}

/** A record's history, newest first. */
export async function lireHistorique(table: string, id: string): Promise<EntreeHistorique[]> {
  const entrees = (await (await ouvrirBase()).getAllFromIndex(MAGASIN_HISTORIQUE, "cible", cibleHistorique(table, id))) as EntreeHistorique[];
  return entrees.sort(ordreEntrees).reverse();
}

/** Every entry, for backups. */
export async function lireToutHistorique(): Promise<EntreeHistorique[]> {
  return (await (await ouvrirBase()).getAll(MAGASIN_HISTORIQUE)) as EntreeHistorique[];
}
