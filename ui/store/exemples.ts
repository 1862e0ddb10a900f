import { catalogueModules, fichesExemples, type Fiche } from "../catalogue";
import { dansTransaction } from "./base";
import { journaliser } from "./journal";

/**
 * Stores the samples that are missing, record by record: no per-record
 * journal entry, no tombstone change, one summary entry at the end.
 */
export async function genererExemples(utilisateur: string): Promise<number> {
  const maintenant = new Date().toISOString();
  let crees = 0;
  for (const module of catalogueModules) {
    for (const fiche of fichesExemples(module, maintenant)) {
      const ajoutee = await dansTransaction([module.table], async (transaction) => {
        const magasin = transaction.objectStore(module.table);
        if ((await magasin.getKey(fiche.id)) !== undefined) return false;
        await magasin.add(fiche);
        return true;
      });
      if (ajoutee) crees += 1;
    }
  }
  await journaliser(utilisateur, "GENERATION_EXEMPLES", "tous_modules", `nb=${crees}`);
  return crees;
}

/** Removes the samples from this copy only: no tombstones, real records untouched. */
export async function effacerExemples(utilisateur: string): Promise<number> {
  let effaces = 0;
  for (const module of catalogueModules) {
    effaces += await dansTransaction([module.table], async (transaction) => {
      const magasin = transaction.objectStore(module.table);
      const exemples = ((await magasin.getAll()) as Fiche[]).filter((fiche) => fiche.est_exemple === true);
      await Promise.all(exemples.map((fiche) => magasin.delete(fiche.id)));
      return exemples.length;
    });
  }
  await journaliser(utilisateur, "EFFACEMENT_EXEMPLES", "tous_modules", `nb=${effaces}`);
  return effaces;
}
