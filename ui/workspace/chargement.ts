import type { DefinitionModule, Fiche, TableModule } from "../catalogue";
import { lireTableSuivie, relireTableSuivie, type TableLue } from "../store/relecture";
import { compterPiecesJointes } from "../store/piecesJointes";

export type TablesReferencees = Partial<Record<TableModule, Fiche[]>>;

export interface ListesModule {
  fiches: Fiche[];
  /** The tables named by the module's reference fields. */
  references: TablesReferencees;
  /** Attachments per record id; only the owner's real records have them. */
  piecesJointes: ReadonlyMap<string, number>;
  /** The owner's store tables as read, to read again only what a pull wrote. */
  lectures?: ReadonlyMap<TableModule, TableLue>;
}

export const SANS_PIECES_JOINTES: ReadonlyMap<string, number> = new Map();

/** Where the lists come from: the local store, or on a guest device the last snapshot. */
export interface SourceListes {
  modeFormation: boolean;
  tablesExternes?: Partial<Record<TableModule, readonly Fiche[]>>;
}

const modifieLe = (fiche: Fiche): string => (typeof fiche.modifie_le === "string" ? fiche.modifie_le : "");

/** Most recently changed first, comparing the timestamps as text. */
export function trierParModification(fiches: readonly Fiche[]): Fiche[] {
  return [...fiches].sort((a, b) => {
    const ta = modifieLe(a);
    const tb = modifieLe(b);
    return ta < tb ? 1 : ta > tb ? -1 : 0;
  });
}

export function tablesReferenceesDuModule(module: Pick<DefinitionModule, "champs">): TableModule[] {
  const tables = module.champs.flatMap((champ) => (champ.reference ? [champ.reference] : []));
  return [...new Set(tables)];
}

async function lireTableFiltree(
  table: TableModule,
  source: SourceListes,
  lectures: Map<TableModule, TableLue>,
  precedentes?: ReadonlyMap<TableModule, TableLue>,
): Promise<Fiche[]> {
  if (source.tablesExternes) {
    // A guest device works on real records only: training stays on each device.
    return (source.tablesExternes[table] ?? []).filter((fiche) => fiche.est_formation !== true);
  }
  const precedente = precedentes?.get(table);
  const lue = precedente ? await relireTableSuivie(table, precedente) : await lireTableSuivie(table);
  lectures.set(table, lue);
  return lue.fiches.filter((fiche) => Boolean(fiche.est_formation) === source.modeFormation);
}

/**
 * The module's records and its referenced tables; a referenced table that cannot be read is empty.
 * With `precedentes` (the last reading's `lectures`), only the records written since are read again.
 */
export async function chargerListes(
  module: Pick<DefinitionModule, "table" | "champs">,
  source: SourceListes,
  precedentes?: ReadonlyMap<TableModule, TableLue>,
): Promise<ListesModule> {
  const lectures = new Map<TableModule, TableLue>();
  const fiches = trierParModification(await lireTableFiltree(module.table, source, lectures, precedentes));
  const references: TablesReferencees = {};
  for (const table of tablesReferenceesDuModule(module)) {
    references[table] =
      table === module.table ? fiches : trierParModification(await lireTableFiltree(table, source, lectures, precedentes).catch(() => []));
  }
  const avecPieces = !source.tablesExternes && !source.modeFormation;
  const piecesJointes = avecPieces ? await compterPiecesJointes(module.table).catch(() => SANS_PIECES_JOINTES) : SANS_PIECES_JOINTES;
  return { fiches, references, piecesJointes, lectures };
}
