// The module tables for a whole snapshot, read without holding the page:
// each slice of records is read and written out as JSON text on its own.
import { tablesModules } from "../store/base";
import { lireParTranches } from "../store/lectures";

/** Training records stay on the owner's machine. */
export const partagee = (fiche: unknown): boolean => (fiche as { est_formation?: unknown } | undefined)?.est_formation !== true;

/** Per module table, the JSON text of its shared records in the store's key order. */
export async function lireTablesParTranches(premiere?: number): Promise<Record<string, string>> {
  const textes: Record<string, string> = {};
  for (const table of tablesModules) {
    const morceaux: string[] = [];
    await lireParTranches(
      table,
      (fiches) => {
        const partagees = fiches.filter(partagee);
        if (partagees.length > 0) morceaux.push(JSON.stringify(partagees).slice(1, -1));
      },
      premiere,
    );
    textes[table] = `[${morceaux.join(",")}]`;
  }
  return textes;
}
