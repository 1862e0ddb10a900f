import type { Fiche, TableModule } from "../catalogue";
import { lireValeur, ouvrirBase } from "./base";
import { cederLaMain } from "./lots";

/** Time a slice may take, well under the 50 ms that make a task long; slices grow or shrink to fit. */
const DUREE_TRANCHE_MS = 20;
const TRANCHE_MIN = 25;
const TRANCHE_MAX = 4000;

/**
 * Reads a table in key order, slice after slice, each handed to `traiter`;
 * the page draws and answers input between slices, so a large table never
 * makes one long task. `premiere`: records in the first slice.
 */
export async function lireParTranches(table: TableModule, traiter: (fiches: Fiche[]) => void, premiere = 200): Promise<void> {
  const base = await ouvrirBase();
  let taille = premiere;
  let apres: IDBValidKey | undefined;
  for (;;) {
    const debut = performance.now();
    const plage = apres === undefined ? null : IDBKeyRange.lowerBound(apres, true);
    const fiches = (await base.getAll(table, plage, taille)) as Fiche[];
    traiter(fiches);
    if (fiches.length < taille) return;
    apres = fiches[fiches.length - 1]!.id;
    const duree = performance.now() - debut;
    if (duree > DUREE_TRANCHE_MS) taille = Math.max(TRANCHE_MIN, Math.floor(taille / 2));
    else if (duree < DUREE_TRANCHE_MS / 4) taille = Math.min(TRANCHE_MAX, taille * 2);
    await cederLaMain();
  }
}

export async function lireTable(table: TableModule): Promise<Fiche[]> {
  const fiches: Fiche[] = [];
  await lireParTranches(table, (tranche) => {
    for (const fiche of tranche) fiches.push(fiche);
  });
  return fiches;
}

export async function lireFiche(table: TableModule, id: string): Promise<Fiche | undefined> {
  const base = await ouvrirBase();
  return (await base.get(table, id)) as Fiche | undefined;
}

/** `valeur` of a settings entry (the only key in use is "structure"), or undefined when none is stored. */
export function lireParametre(cle: string): Promise<unknown> {
  return lireValeur("parametres", cle);
}
