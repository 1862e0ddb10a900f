/** Rows `debut` (included) to `fin` (excluded) of a list. */
export interface PlageLignes {
  debut: number;
  fin: number;
}

/** Where the list's first row stands on the screen, and the sizes that place the others. */
export interface GeometrieListe {
  /** Top of the first row from the top of the screen (negative once scrolled past). */
  haut: number;
  hauteurEcran: number;
  /** Height of one row, as measured on the rows drawn. */
  hauteurLigne: number;
  total: number;
}

/** The rows on screen, widened by `marge` rows on each side, within the list. */
export function plageAffichee(geometrie: GeometrieListe, marge: number): PlageLignes {
  const { haut, hauteurEcran, total } = geometrie;
  const hauteur = Math.max(1, geometrie.hauteurLigne);
  const premiere = Math.floor(Math.max(0, -haut) / hauteur);
  const apresDerniere = Math.ceil(Math.max(0, hauteurEcran - haut) / hauteur);
  const debut = Math.min(total, Math.max(0, premiere - marge));
  return { debut, fin: Math.min(total, Math.max(debut, apresDerniere + marge)) };
}

/**
 * Whether the rows drawn still cover the rows on screen with `reserve` rows
 * to spare on each side (none needed at either end of the list): while they
 * do, a scroll redraws nothing.
 */
export function plageCouvre(dessinee: PlageLignes, ecran: PlageLignes, reserve: number, total: number): boolean {
  const debutOk = dessinee.debut === 0 || dessinee.debut <= ecran.debut - reserve;
  const finOk = dessinee.fin >= total || dessinee.fin >= ecran.fin + reserve;
  return debutOk && finOk;
}

/** Whether some row on screen is not drawn (a jump, not a step): then it is drawn before the next paint. */
export function plageManque(dessinee: PlageLignes, ecran: PlageLignes): boolean {
  return ecran.fin > ecran.debut && (ecran.debut < dessinee.debut || ecran.fin > dessinee.fin);
}
