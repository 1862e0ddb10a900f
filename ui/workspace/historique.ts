// A record's history as the "Historique" tab reads it: when, who, what
// happened, and field by field the value before and after.
import { CHAMP_RELANCE, type DefinitionModule } from "../catalogue";
import type { ActionHistorique, EntreeHistorique } from "../store/historique";
import { texteValeur } from "./ValeurCellule";

export const LIBELLES_ACTIONS: Readonly<Record<ActionHistorique, string>> = {
  creation: "Création",
  modification: "Modification",
  suppression: "Suppression",
  restauration: "Restauration",
};

export interface LigneHistorique {
  id: string;
  /** "15/12/2026 à 09:05", local time. */
  quand: string;
  horodatage: string;
  auteur: string;
  action: string;
  /** "Statut vœu : En attente → Accepté". */
  changements: string[];
}

const deux = (n: number): string => String(n).padStart(2, "0");

function dateHeure(horodatage: string): string {
  const instant = new Date(horodatage);
  if (Number.isNaN(instant.getTime())) return horodatage;
  return `${deux(instant.getDate())}/${deux(instant.getMonth() + 1)}/${instant.getFullYear()} à ${deux(instant.getHours())}:${deux(instant.getMinutes())}`;
}

/**
 * Entries as lines, in the order given; changes in form order (fields the
 * form does not know last), named by their label, values shown as the list
 * shows them, an empty one as "—".
 */
export function lignesHistorique(
  module: Pick<DefinitionModule, "champs">,
  entrees: readonly EntreeHistorique[],
  devise: string,
): LigneHistorique[] {
  const champs = new Map(module.champs.map((champ) => [champ.cle, champ]));
  const rangs = new Map(module.champs.map((champ, rang) => [champ.cle, rang]));
  const rang = (cle: string): number => rangs.get(cle) ?? module.champs.length;
  const valeur = (cle: string, brute: unknown): string => (brute === null ? "" : texteValeur(champs.get(cle), brute, devise)) || "—";
  const libelle = (cle: string): string => champs.get(cle)?.libelle ?? (cle === CHAMP_RELANCE.cle ? CHAMP_RELANCE.libelle : cle);
  return entrees.map((entree) => ({
    id: entree.id,
    quand: dateHeure(entree.horodatage),
    horodatage: entree.horodatage,
    auteur: entree.utilisateur,
    action: LIBELLES_ACTIONS[entree.action] ?? entree.action,
    changements: [...entree.changements]
      .sort((a, b) => rang(a.champ) - rang(b.champ))
      .map(({ champ, avant, apres }) => `${libelle(champ)} : ${valeur(champ, avant)} → ${valeur(champ, apres)}`),
  }));
}
