// What the dashboard reads: the records of the five tables, and their counts
// per module with training records left out.
import { catalogueModules, type Fiche, type IdModule, type TableModule } from "../catalogue";
import { lireTable } from "../store/lectures";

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

/** The records the dashboard reads on the owner's device: every record of the five tables. */
export async function lireTablesDepuisBase(): Promise<TablesLues> {
  const listes = await Promise.all(catalogueModules.map((module) => lireTable(module.table)));
  return Object.fromEntries(catalogueModules.map((module, rang) => [module.table, listes[rang]]));
}

/** Counts from the owner's store. */
export async function compterDepuisBase(): Promise<NombresFiches> {
  return compterTables(await lireTablesDepuisBase());
}
