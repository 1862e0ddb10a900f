// The module tables for a whole snapshot, read without holding the page:
// each slice of records is read and written out as JSON text on its own,
// and the page draws and answers input between slices.
import { ouvrirBase, tablesModules } from "../store/base";
import { cederLaMain } from "../store/lots";

/** Training records stay on the owner's machine. */
export const partagee = (fiche: unknown): boolean => (fiche as { est_formation?: unknown } | undefined)?.est_formation !== true;

/** Time a slice may take, well under the 50 ms that make a task long; slices grow or shrink to fit. */
const DUREE_TRANCHE_MS = 20;
const TRANCHE_MIN = 25;
const TRANCHE_MAX = 4000;

export interface OptionsTranches {
  /** Records in the first slice. */
  premiere?: number;
  /** Called after each slice with the number of records it read. */
  surTranche?: (fiches: number) => void;
}

/** Per module table, the JSON text of its shared records in the store's key order. */
export async function lireTablesParTranches(options: OptionsTranches = {}): Promise<Record<string, string>> {
  const base = await ouvrirBase();
  const textes: Record<string, string> = {};
  let taille = options.premiere ?? 200;
  for (const table of tablesModules) {
    const morceaux: string[] = [];
    let apres: IDBValidKey | undefined;
    for (;;) {
      const debut = performance.now();
      const plage = apres === undefined ? null : IDBKeyRange.lowerBound(apres, true);
      const fiches = (await base.getAll(table, plage, taille)) as { id: IDBValidKey }[];
      const partagees = fiches.filter(partagee);
      if (partagees.length > 0) morceaux.push(JSON.stringify(partagees).slice(1, -1));
      options.surTranche?.(fiches.length);
      if (fiches.length < taille) break;
      apres = fiches[fiches.length - 1]!.id;
      const duree = performance.now() - debut;
      if (duree > DUREE_TRANCHE_MS) taille = Math.max(TRANCHE_MIN, Math.floor(taille / 2));
      else if (duree < DUREE_TRANCHE_MS / 4) taille = Math.min(TRANCHE_MAX, taille * 2);
      await cederLaMain();
    }
    textes[table] = `[${morceaux.join(",")}]`;
  }
  return textes;
}
