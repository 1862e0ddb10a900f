// What the dashboard reads: the records of the five tables, and their counts
// per module with training records left out.
import { catalogueModules, type Fiche, type IdModule, type TableModule } from "../catalogue";
import { lireTableSuivie, relireTableSuivie, type TableLue } from "../store/relecture";

export type NombresFiches = Partial<Record<IdModule, number>>;
export type TablesLues = Partial<Record<TableModule, readonly Fiche[]>>;

export function compterTables(tables: TablesLues): NombresFiches {
  const nombres: NombresFiches = {};
  for (const module of catalogueModules) {
    nombres[module.id] = (tables[module.table] ?? []).filter((fiche) => fiche.est_formation !== true).length;
  }
  return nombres;
}

export const totalFiches = (nombres: NombresFiches): number =>
  Object.values(nombres).reduce((total, nombre) => total + (nombre ?? 0), 0);

export interface TablesSuivies {
  tables: TablesLues;
  lectures: ReadonlyMap<TableModule, TableLue>;
}

/** The five tables with their readings; with `precedentes`, only the records written since are read again. */
export async function relireTablesDepuisBase(precedentes?: ReadonlyMap<TableModule, TableLue>): Promise<TablesSuivies> {
  const lues = await Promise.all(
    catalogueModules.map((module) => {
      const precedente = precedentes?.get(module.table);
      return precedente ? relireTableSuivie(module.table, precedente) : lireTableSuivie(module.table);
    }),
  );
  return {
    tables: Object.fromEntries(catalogueModules.map((module, rang) => [module.table, lues[rang]!.fiches])),
    lectures: new Map(catalogueModules.map((module, rang) => [module.table, lues[rang]!])),
  };
}

/** The records the dashboard reads on the owner's device: every record of the five tables. */
export async function lireTablesDepuisBase(): Promise<TablesLues> {
  return (await relireTablesDepuisBase()).tables;
}

/** Counts from the owner's store. */
export async function compterDepuisBase(): Promise<NombresFiches> {
  return compterTables(await lireTablesDepuisBase());
}
