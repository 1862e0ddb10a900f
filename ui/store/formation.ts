// The training store: one progress record per learner and module, on this
// device only, and the count of practice records per module table.
import type { TableModule } from "../catalogue";
import { ouvrirBase } from "./base";
import { lireTable } from "./lectures";

const MAGASIN = "formation";

/** Every progress record as stored; the training screen checks their fields. */
export async function lireEnregistrementsFormation(): Promise<unknown[]> {
  return (await ouvrirBase()).getAll(MAGASIN);
}

/** Replaces the record of the same `id` (learner and module). */
export async function ecrireEnregistrementFormation(enregistrement: { id: string }): Promise<void> {
  await (await ouvrirBase()).put(MAGASIN, enregistrement);
}

/** Practice records of a module table. */
export async function compterFichesFormation(table: TableModule): Promise<number> {
  return (await lireTable(table)).filter((fiche) => fiche.est_formation === true).length;
}
