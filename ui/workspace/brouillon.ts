import { ecrireLocal, lireLocal, retirerLocal } from "../socle/preferences/stockageLocal";
import type { ValeursFiche } from "../catalogue";

/** Training drafts are kept apart, so practice never fills a real form. */
export function cleBrouillon(moduleId: string, modeFormation: boolean): string {
  return `veldor-draft-${moduleId}-${modeFormation ? "form" : "op"}`;
}

/** The values of the new record being typed, or null when none is kept or it cannot be read. */
export function lireBrouillon(moduleId: string, modeFormation: boolean): ValeursFiche | null {
  const texte = lireLocal(cleBrouillon(moduleId, modeFormation));
  if (texte === null) return null;
  try {
    const valeurs: unknown = JSON.parse(texte);
    return valeurs !== null && typeof valeurs === "object" && !Array.isArray(valeurs) ? (valeurs as ValeursFiche) : null;
  } catch {
    return null;
  }
}

export function ecrireBrouillon(moduleId: string, modeFormation: boolean, valeurs: ValeursFiche): void {
  ecrireLocal(cleBrouillon(moduleId, modeFormation), JSON.stringify(valeurs));
}

export function retirerBrouillon(moduleId: string, modeFormation: boolean): void {
  retirerLocal(cleBrouillon(moduleId, modeFormation));
}

const estVide = (valeur: unknown): boolean => valeur === undefined || valeur === null || valeur === "";

/** Initial values, overridden by every draft value that is there and not empty. */
export function fusionnerBrouillon(initiales: ValeursFiche, brouillon: ValeursFiche | null): ValeursFiche {
  const valeurs: ValeursFiche = { ...initiales };
  if (!brouillon) return valeurs;
  for (const cle of Object.keys(initiales)) {
    if (!estVide(brouillon[cle])) valeurs[cle] = brouillon[cle];
  }
  return valeurs;
}
