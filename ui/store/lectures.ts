import type { Fiche, TableModule } from "../catalogue";
import { lireValeur, ouvrirBase } from "./base";

export async function lireTable(table: TableModule): Promise<Fiche[]> {
  const base = await ouvrirBase();
  return (await base.getAll(table)) as Fiche[];
}

export async function lireFiche(table: TableModule, id: string): Promise<Fiche | undefined> {
  const base = await ouvrirBase();
  return (await base.get(table, id)) as Fiche | undefined;
}

/** `valeur` of a settings entry (the only key in use is "structure"), or undefined when none is stored. */
export function lireParametre(cle: string): Promise<unknown> {
  return lireValeur("parametres", cle);
}
