// Records per module, training records left out. The dashboard shows them.
import { catalogueModules, type Fiche, type IdModule, type TableModule } from "../../catalogue";
import { lireTable } from "../../store/lectures";

export type NombresFiches = Partial<Record<IdModule, number>>;

export function compterTables(tables: Partial<Record<TableModule, readonly Fiche[]>>): NombresFiches {
  const nombres: NombresFiches = {};
  for (const module of catalogueModules) {
    nombres[module.id] = (tables[module.table] ?? []).filter((fiche) => fiche.est_formation !== true).length;
  }
  return nombres;
}

export const totalFiches = (nombres: NombresFiches): number =>
  Object.values(nombres).reduce((total, nombre) => total + (nombre ?? 0), 0);

/** Counts from the owner's store: reads every record of the five tables. */
export async function compterDepuisBase(): Promise<NombresFiches> {
  const listes = await Promise.all(catalogueModules.map((module) => lireTable(module.table)));
  return compterTables(Object.fromEntries(catalogueModules.map((module, rang) => [module.table, listes[rang]])));
}
