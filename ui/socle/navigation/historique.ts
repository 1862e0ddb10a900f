// The navigation history: entries of the screens left behind, oldest first,
// in memory only and bounded.
import type { IdModule } from "../../catalogue";
import type { IdEcran } from "./registreEcrans";

export interface EntreeNavigation {
  ecran: IdEcran;
  /** Set only for the module screen. */
  moduleId?: IdModule;
}

export const LIMITE_HISTORIQUE = 40;

export const entreeAccueil: EntreeNavigation = Object.freeze({ ecran: "accueil" });

const memeEntree = (a: EntreeNavigation, b: EntreeNavigation): boolean =>
  a.ecran === b.ecran && (a.moduleId ?? "") === (b.moduleId ?? "");

/** Notes `depuis` on the way to `vers`; staying on the same entry changes nothing. */
export function empilerNavigation(
  historique: readonly EntreeNavigation[],
  depuis: EntreeNavigation,
  vers: EntreeNavigation,
  limite = LIMITE_HISTORIQUE,
): EntreeNavigation[] {
  if (memeEntree(depuis, vers)) return [...historique];
  return [...historique, { ...depuis }].slice(-limite);
}

export interface Depilement {
  precedent?: EntreeNavigation;
  nouvellePile: EntreeNavigation[];
}

/** The entry to go back to: the last one noted, else the dashboard from anywhere but the dashboard. */
export function depilerNavigation(historique: readonly EntreeNavigation[], courante: EntreeNavigation): Depilement {
  const precedent = historique.at(-1);
  if (precedent) return { precedent, nouvellePile: historique.slice(0, -1) };
  return courante.ecran === "accueil" ? { nouvellePile: [] } : { precedent: entreeAccueil, nouvellePile: [] };
}
