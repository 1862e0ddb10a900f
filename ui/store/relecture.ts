// A table read once, then kept up to date from the store's own write log:
// after a pulled batch only the records it wrote are read again, so a large
// table is neither read whole nor rebuilt into new objects every cycle.
import type { Fiche, TableModule } from "../catalogue";
import { ouvrirBase } from "./base";
import { ecrituresDepuis, revisionMagasin } from "./ecritures";
import { lireTable } from "./lectures";

/** Beyond this many records written since, reading the table whole costs less. */
const RELUES_MAX = 1000;

export interface TableLue {
  /** The store's revision taken before the reading began. */
  revision: number;
  /** In key order, as `lireTable` gives them. */
  fiches: readonly Fiche[];
}

export async function lireTableSuivie(table: TableModule): Promise<TableLue> {
  const revision = revisionMagasin();
  return { revision, fiches: await lireTable(table) };
}

/** Where `id` goes among records in key order. */
function rangDe(fiches: readonly Fiche[], id: string): number {
  let bas = 0;
  let haut = fiches.length;
  while (bas < haut) {
    const milieu = (bas + haut) >> 1;
    if (indexedDB.cmp(fiches[milieu]!.id, id) < 0) bas = milieu + 1;
    else haut = milieu;
  }
  return bas;
}

/** `fiches` with each written id replaced by what the store holds now, or left out when gone. */
export function appliquerRelues(fiches: readonly Fiche[], relues: ReadonlyMap<string, Fiche | undefined>): Fiche[] {
  const resultat = fiches.filter((fiche) => !relues.has(fiche.id));
  for (const [id, fiche] of relues) {
    if (fiche !== undefined) resultat.splice(rangDe(resultat, id), 0, fiche);
  }
  return resultat;
}

/**
 * The table as `lue` held it plus every write noted since; read whole when
 * the table was cleared or too many records were written. Unchanged records
 * stay the same objects, so what was worked out from them can be kept.
 */
export async function relireTableSuivie(table: TableModule, lue: TableLue): Promise<TableLue> {
  const revision = revisionMagasin();
  const { cles, vide } = ecrituresDepuis(table, lue.revision);
  if (vide || cles.length > RELUES_MAX) return lireTableSuivie(table);
  if (cles.length === 0) return { revision, fiches: lue.fiches };
  const magasin = (await ouvrirBase()).transaction(table, "readonly").objectStore(table);
  const lues = await Promise.all(cles.map((cle) => magasin.get(cle) as Promise<Fiche | undefined>));
  return { revision, fiches: appliquerRelues(lue.fiches, new Map(cles.map((cle, rang) => [cle, lues[rang]]))) };
}
