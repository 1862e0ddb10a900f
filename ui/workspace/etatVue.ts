import type { DefinitionModule, SensTri } from "../catalogue";
import { TOUS_LES_STATUTS } from "./recherche";
import { triParDefaut } from "./tri";

/** What the list of one module looked like when the user left it. */
export interface EtatVueModule {
  recherche: string;
  filtreStatut: string;
  triColonne: string;
  triSens: SensTri;
  scrollY: number;
}

/** Per module, for the rest of the session; never stored, a reload starts afresh. */
export const etatVueModule = new Map<string, EtatVueModule>();

/** The remembered view of the module, or the defaults of a first visit. */
export function lireEtatVue(module: Pick<DefinitionModule, "id" | "triDefaut">): EtatVueModule {
  const memorise = etatVueModule.get(module.id);
  if (memorise) return { ...memorise };
  const tri = triParDefaut(module);
  return { recherche: "", filtreStatut: TOUS_LES_STATUTS, triColonne: tri.colonne, triSens: tri.sens, scrollY: 0 };
}

export function memoriserEtatVue(moduleId: string, etat: EtatVueModule): void {
  etatVueModule.set(moduleId, { ...etat });
}

/** The list opens next on this status or stage filter, with no search, so that it shows exactly what was counted. */
export function ouvrirListeFiltree(module: Pick<DefinitionModule, "id" | "triDefaut">, filtreStatut: string): void {
  memoriserEtatVue(module.id, { ...lireEtatVue(module), recherche: "", filtreStatut, scrollY: 0 });
}
