import { lireNombre } from "./calculs";
import type { DefinitionIndicateur, ValeursFiche } from "./types";

type Formule = DefinitionIndicateur["formule"];

/** Cancelled records come from elsewhere; they never weigh in a sum of money. */
function nonAnnulees(fiches: readonly ValeursFiche[]): ValeursFiche[] {
  return fiches.filter((fiche) => fiche["statut"] !== "Annulée");
}

function somme(fiches: readonly ValeursFiche[], cle: string): number {
  return fiches.reduce((total, fiche) => total + lireNombre(fiche[cle]), 0);
}

/** A budget line is an inflow when its direction contains "entr" in any case; anything else, empty included, is an outflow. */
function estEntree(fiche: ValeursFiche): boolean {
  return String(fiche["type_mouvement"] ?? "").toLowerCase().includes("entr");
}

export function sommeHorsAnnulees(cle: string): Formule {
  return (fiches) => somme(nonAnnulees(fiches), cle);
}

export function compterStatut(statut: string): Formule {
  return (fiches) => fiches.filter((fiche) => fiche["statut"] === statut).length;
}

export const compterFiches: Formule = (fiches) => fiches.length;

export const totalEntrees: Formule = (fiches) =>
  somme(nonAnnulees(fiches).filter(estEntree), "montant_mvt");

export const totalSorties: Formule = (fiches) =>
  somme(
    nonAnnulees(fiches).filter((fiche) => !estEntree(fiche)),
    "montant_mvt",
  );

export const soldeNet: Formule = (fiches) => totalEntrees(fiches) - totalSorties(fiches);

/**
 * Records the indicators are computed over: the shown list without its sample
 * records, or the samples themselves when nothing else is shown.
 */
export function fichesPourIndicateurs<T extends ValeursFiche>(fichesAffichees: readonly T[]): readonly T[] {
  const reelles = fichesAffichees.filter((fiche) => fiche["est_exemple"] !== true);
  return reelles.length > 0 ? reelles : fichesAffichees;
}
