import type { TypeChamp } from "../catalogue";

export type Densite = "compact" | "normal" | "confort";
export type AlignementHorizontal = "left" | "center" | "right";
export type AlignementVertical = "top" | "middle" | "bottom";

/** One cell or column override: any subset of the three settings. */
export interface ReglageAlignement {
  h?: AlignementHorizontal;
  v?: AlignementVertical;
  pad?: Densite;
}

/** A cell's settings once overrides and defaults are resolved. */
export interface AlignementResolu {
  h: AlignementHorizontal;
  v: AlignementVertical;
  pad: Densite;
}

/** Table alignment preferences of one module. */
export interface PreferencesAlignement {
  densiteGlobale: Densite;
  /** Field key → override. */
  colonnes: Record<string, ReglageAlignement>;
  /** "{record id}::{field key}" → override; the header row uses `__header__`. */
  cellules: Record<string, ReglageAlignement>;
}

export interface ColonneMobile {
  cle: string;
  libelleCourt: string;
  type: TypeChamp;
  align: AlignementHorizontal;
  estMontant: boolean;
}

export type ProfilLargeur = "compact" | "modere" | "genereux" | "etendu" | "pleine_largeur";

export interface AgencementChamp {
  cle: string;
  profil: ProfilLargeur;
  poidsBase: number;
  pourcentage: number;
  ligneIndex: number;
}
