// How far the file has come: per module, its records by stage (to do, under
// way, done, refused) as each module's statuses say. Pure.
import { catalogueModules, etapeDuStatut, ORDRE_ETAPES, type EtapeStatut, type IdModule } from "../catalogue";
import type { TablesLues } from "../socle/comptage";

export interface AvancementModule {
  moduleId: IdModule;
  total: number;
  parEtape: Record<EtapeStatut, number>;
}

const aucune = (): Record<EtapeStatut, number> => ({ aFaire: 0, enCours: 0, termine: 0, refuse: 0 });

/** One entry per module in catalogue order; training records never count, the rest all do, as in the module's list. */
export function avancementDossier(tables: TablesLues): AvancementModule[] {
  return catalogueModules.map((module) => {
    const parEtape = aucune();
    let total = 0;
    for (const fiche of tables[module.table] ?? []) {
      if (fiche.est_formation === true) continue;
      parEtape[etapeDuStatut(module.id, fiche.statut)] += 1;
      total += 1;
    }
    return { moduleId: module.id, total, parEtape };
  });
}

/** Whole percentage of a part, 0 for an empty module. */
export const pourcentage = (nombre: number, total: number): number => (total === 0 ? 0 : Math.round((100 * nombre) / total));

/** The text equivalent of one bar: "Vœux : 6 fiches — 1 à faire, 2 en cours, 3 terminées, 0 refusée." */
export function descriptionAvancement(nom: string, avancement: AvancementModule): string {
  if (avancement.total === 0) return `${nom} : aucune fiche.`;
  const mots: Record<EtapeStatut, string> = { aFaire: "à faire", enCours: "en cours", termine: "terminée(s)", refuse: "refusée(s)" };
  const parties = ORDRE_ETAPES.map((etape) => `${avancement.parEtape[etape]} ${mots[etape]}`);
  return `${nom} : ${avancement.total} fiche(s) — ${parties.join(", ")}.`;
}
