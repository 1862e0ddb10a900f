// What the alignment bar shows and what a choice in it changes.
import type { DefinitionChamp } from "../catalogue";
import { alignementCellule, LIGNE_ENTETE, reglerCellule, reglerColonne, reglerDensite } from "./preferencesAlignement";
import type { AlignementResolu, PreferencesAlignement, ReglageAlignement } from "./types";

export type PorteeAlignement = "cellule" | "colonne";

/** A header (`idFiche` = `__header__`) or one cell of the wide table. */
export interface CibleAlignement {
  idFiche: string;
  cle: string;
}

export function libelleCibleAlignement(
  cible: CibleAlignement | null,
  champs: readonly Pick<DefinitionChamp, "cle" | "libelle">[],
  idsAffiches: readonly string[],
): string {
  if (!cible) return "Cliquez sur une cellule du tableau";
  const libelle = champs.find((champ) => champ.cle === cible.cle)?.libelle ?? cible.cle;
  if (cible.idFiche === LIGNE_ENTETE) return `En-tête · ${libelle}`;
  return `Ligne ${idsAffiches.indexOf(cible.idFiche) + 1} · ${libelle}`;
}

/** Alignment the bar's buttons show as active. */
export function alignementAffiche(
  preferences: PreferencesAlignement,
  cible: CibleAlignement | null,
  champs: readonly Pick<DefinitionChamp, "cle" | "type">[],
): AlignementResolu {
  if (!cible) return { h: "left", v: "middle", pad: preferences.densiteGlobale };
  const type = champs.find((champ) => champ.cle === cible.cle)?.type ?? "texte";
  return alignementCellule(preferences, cible.idFiche, cible.cle, type);
}

/** Without a target only the margins act, on the whole table. */
export function appliquerChoixAlignement(
  preferences: PreferencesAlignement,
  cible: CibleAlignement | null,
  portee: PorteeAlignement,
  reglage: ReglageAlignement,
): PreferencesAlignement {
  if (!cible) return reglage.pad ? reglerDensite(preferences, reglage.pad) : preferences;
  if (portee === "colonne") return reglerColonne(preferences, cible.cle, reglage);
  return reglerCellule(preferences, cible.idFiche, cible.cle, reglage);
}

/** Selecting a header works on its column, selecting a cell on that cell. */
export const porteeDeCible = (cible: CibleAlignement): PorteeAlignement =>
  cible.idFiche === LIGNE_ENTETE ? "colonne" : "cellule";

/** Target taken when alignment mode opens without one: the first record's first column. */
export function cibleInitiale(idsAffiches: readonly string[], colonnes: readonly string[]): CibleAlignement | null {
  const idFiche = idsAffiches[0];
  const cle = colonnes[0];
  return idFiche !== undefined && cle !== undefined ? { idFiche, cle } : null;
}
