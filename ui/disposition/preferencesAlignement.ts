// Per-module table alignment preferences, all modules in one local storage entry.
import { ecrireLocal, lireLocal } from "../socle/preferences/stockageLocal";
import { alignementParDefaut } from "./alignementParDefaut";
import type {
  AlignementHorizontal,
  AlignementResolu,
  AlignementVertical,
  Densite,
  PreferencesAlignement,
  ReglageAlignement,
} from "./types";

export const CLE_ALIGNEMENTS = "veldor-table-align-v1";
/** Record id standing for the header row in cell keys. */
export const LIGNE_ENTETE = "__header__";

const DENSITES: readonly Densite[] = ["compact", "normal", "confort"];
const HORIZONTAUX: readonly AlignementHorizontal[] = ["left", "center", "right"];
const VERTICAUX: readonly AlignementVertical[] = ["top", "middle", "bottom"];

/** Cell padding on screen and in print, by density. */
export const PADDING_ECRAN: Readonly<Record<Densite, string>> = {
  compact: "6px 9px",
  normal: "10px 12px",
  confort: "14px 16px",
};

/** Cell padding of the PDF writer, in points. */
export const PADDING_PDF: Readonly<Record<Densite, { horizontal: number; vertical: number }>> = {
  compact: { horizontal: 3.5, vertical: 3 },
  normal: { horizontal: 5, vertical: 4.8 },
  confort: { horizontal: 7.5, vertical: 7.2 },
};

const cleCellule = (idFiche: string, cle: string): string => `${idFiche}::${cle}`;

export function preferencesParDefaut(): PreferencesAlignement {
  return { densiteGlobale: "normal", colonnes: {}, cellules: {} };
}

const parmi = <T extends string>(valeurs: readonly T[], valeur: unknown): valeur is T =>
  valeurs.includes(valeur as T);

const estObjet = (valeur: unknown): valeur is Record<string, unknown> =>
  typeof valeur === "object" && valeur !== null && !Array.isArray(valeur);

function nettoyerReglage(brut: unknown): ReglageAlignement | null {
  if (!estObjet(brut)) return null;
  const reglage: ReglageAlignement = {};
  if (parmi(HORIZONTAUX, brut.h)) reglage.h = brut.h;
  if (parmi(VERTICAUX, brut.v)) reglage.v = brut.v;
  if (parmi(DENSITES, brut.pad)) reglage.pad = brut.pad;
  return Object.keys(reglage).length > 0 ? reglage : null;
}

function nettoyerReglages(brut: unknown): Record<string, ReglageAlignement> {
  const reglages: Record<string, ReglageAlignement> = {};
  if (!estObjet(brut)) return reglages;
  for (const [cle, valeur] of Object.entries(brut)) {
    const reglage = nettoyerReglage(valeur);
    if (reglage) reglages[cle] = reglage;
  }
  return reglages;
}

/** Keeps only the known values; anything else falls back to the defaults. */
function nettoyerPreferences(brut: unknown): PreferencesAlignement {
  const source = estObjet(brut) ? brut : {};
  return {
    densiteGlobale: parmi(DENSITES, source.densiteGlobale) ? source.densiteGlobale : "normal",
    colonnes: nettoyerReglages(source.colonnes),
    cellules: nettoyerReglages(source.cellules),
  };
}

function lireTout(): Record<string, unknown> {
  try {
    const brut: unknown = JSON.parse(lireLocal(CLE_ALIGNEMENTS) ?? "null");
    return estObjet(brut) ? brut : {};
  } catch {
    return {};
  }
}

export function lireAlignements(idModule: string): PreferencesAlignement {
  return nettoyerPreferences(lireTout()[idModule]);
}

/** Stores the module's entry beside the others'; answers what was stored. */
export function enregistrerAlignements(idModule: string, preferences: unknown): PreferencesAlignement {
  const propres = nettoyerPreferences(preferences);
  ecrireLocal(CLE_ALIGNEMENTS, JSON.stringify({ ...lireTout(), [idModule]: propres }));
  return propres;
}

export function reinitialiserAlignements(idModule: string): PreferencesAlignement {
  return enregistrerAlignements(idModule, preferencesParDefaut());
}

export function reglerCellule(
  preferences: PreferencesAlignement,
  idFiche: string,
  cle: string,
  reglage: ReglageAlignement,
): PreferencesAlignement {
  const cleCible = cleCellule(idFiche, cle);
  return {
    ...preferences,
    cellules: { ...preferences.cellules, [cleCible]: { ...preferences.cellules[cleCible], ...reglage } },
  };
}

export function reglerColonne(
  preferences: PreferencesAlignement,
  cle: string,
  reglage: ReglageAlignement,
): PreferencesAlignement {
  return { ...preferences, colonnes: { ...preferences.colonnes, [cle]: { ...preferences.colonnes[cle], ...reglage } } };
}

export function reglerDensite(preferences: PreferencesAlignement, densite: Densite): PreferencesAlignement {
  return { ...preferences, densiteGlobale: densite };
}

/** A cell's override wins over its column's, which wins over the defaults. */
export function alignementCellule(
  preferences: PreferencesAlignement,
  idFiche: string,
  cle: string,
  type: string,
): AlignementResolu {
  const cellule = preferences.cellules[cleCellule(idFiche, cle)] ?? {};
  const colonne = preferences.colonnes[cle] ?? {};
  return {
    h: cellule.h ?? colonne.h ?? alignementParDefaut(cle, type),
    v: cellule.v ?? colonne.v ?? "middle",
    pad: cellule.pad ?? colonne.pad ?? preferences.densiteGlobale ?? "normal",
  };
}

export function nombreReglages(preferences: PreferencesAlignement): number {
  return (
    Object.keys(preferences.cellules).length +
    Object.keys(preferences.colonnes).length +
    (preferences.densiteGlobale === "normal" ? 0 : 1)
  );
}
