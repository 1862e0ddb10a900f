// Paging and zoom of the document viewer: which rows go on which A4 sheet,
// and at what scale the sheet is drawn in the space the window leaves.
import { orientationValide } from "./gabarit";
import type { Orientation } from "./types";

export interface Taille {
  largeur: number;
  hauteur: number;
}

export type ModeZoom = "width" | "page" | "manual";

/** An A4 sheet in screen pixels at 100 %. */
export const TAILLE_NOMINALE: Readonly<Record<Orientation, Readonly<Taille>>> = {
  portrait: { largeur: 794, hauteur: 1123 },
  landscape: { largeur: 1123, hauteur: 794 },
};

export const LIGNES_PAR_FEUILLE: Readonly<Record<Orientation, number>> = { portrait: 16, landscape: 10 };

export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2;
export const PAS_ZOOM = 0.12;
/** Smaller changes are left alone, so that a fit does not chase its own rounding. */
const ECART_NEGLIGEABLE = 0.004;
/** Room kept around the sheet inside the stage. */
const MARGE_SCENE = 20;
const DISPONIBLE_MIN = 240;

/** A sheet: the rows from `debut` (included) to `fin` (excluded) of the whole document. */
export interface TrancheFeuille {
  debut: number;
  fin: number;
}

/** Consecutive sheets of a fixed number of rows; always at least one sheet. */
export function decouperFeuilles(nombreLignes: number, orientation: Orientation | undefined): TrancheFeuille[] {
  const parFeuille = LIGNES_PAR_FEUILLE[orientationValide(orientation)];
  if (nombreLignes <= parFeuille) return [{ debut: 0, fin: Math.max(0, nombreLignes) }];
  const tranches: TrancheFeuille[] = [];
  for (let debut = 0; debut < nombreLignes; debut += parFeuille) {
    tranches.push({ debut, fin: Math.min(nombreLignes, debut + parFeuille) });
  }
  return tranches;
}

/** The current sheet, kept within the sheets there are. */
export const pageDansLesBornes = (page: number, nombrePages: number): number =>
  Math.min(Math.max(0, Math.floor(page)), Math.max(0, nombrePages - 1));

const arrondi = (valeur: number, decimales: number): number => {
  const facteur = 10 ** decimales;
  return Math.round(valeur * facteur) / facteur;
};

const borne = (zoom: number): number => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));

/**
 * The zoom the mode asks for, given the stage, the sheet's nominal size and
 * its drawn height (taller than nominal when its content overflows).
 * Answers the current zoom when the change would be negligible.
 */
export function zoomAjuste(
  mode: ModeZoom,
  zoomActuel: number,
  scene: Taille,
  nominale: Taille,
  hauteurFeuille: number,
): number {
  if (mode === "manual") return zoomActuel;
  const largeurDisponible = Math.max(DISPONIBLE_MIN, scene.largeur - MARGE_SCENE);
  const hauteurDisponible = Math.max(DISPONIBLE_MIN, scene.hauteur - MARGE_SCENE);
  const hauteur = Math.max(nominale.hauteur, hauteurFeuille);
  const parLargeur = largeurDisponible / nominale.largeur;
  const voulu = borne(arrondi(mode === "width" ? Math.min(1, parLargeur) : Math.min(1, parLargeur, hauteurDisponible / hauteur), 4));
  return Math.abs(voulu - zoomActuel) > ECART_NEGLIGEABLE ? voulu : zoomActuel;
}

/** One step of "+" (1) or "−" (−1). */
export const zoomPas = (zoom: number, sens: 1 | -1): number => borne(arrondi(zoom + sens * PAS_ZOOM, 3));

/** The frame that holds the scaled sheet. */
export function tailleCadre(nominale: Taille, hauteurFeuille: number, zoom: number): Taille {
  return {
    largeur: Math.ceil(nominale.largeur * zoom),
    hauteur: Math.ceil(Math.max(nominale.hauteur, hauteurFeuille) * zoom),
  };
}

/** "160 %". */
export const texteZoom = (zoom: number): string => `${Math.round(zoom * 100)} %`;
