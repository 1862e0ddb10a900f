// Shrinks a one-line title until it fits its box: font size first, then
// letter spacing, then font size again down to the minimum.

export interface OptionsTitre {
  minPx?: number;
  maxPx?: number;
  minLetterSpacingEm?: number;
}

/** What the fitting reads and writes of an element. */
export interface TitreAjustable {
  clientWidth: number;
  scrollWidth: number;
  style: { fontSize: string; letterSpacing: string };
}

const PAS_MAX = 60;
const arrondir = (valeur: number, decimales: number): number => Number(valeur.toFixed(decimales));

export function ajusterTitre(
  element: TitreAjustable,
  { minPx = 10, maxPx = 17, minLetterSpacingEm = -0.04 }: OptionsTitre = {},
): void {
  let taille = maxPx;
  let espacement = 0;
  element.style.fontSize = `${taille}px`;
  element.style.letterSpacing = "";
  if (element.clientWidth < 40) return;
  const palier = Math.max(minPx, 11.2);
  for (let pas = 0; pas < PAS_MAX && element.scrollWidth - element.clientWidth > 0.5; pas += 1) {
    if (taille > palier) {
      taille = arrondir(Math.max(palier, taille - 0.4), 2);
      element.style.fontSize = `${taille}px`;
    } else if (espacement > minLetterSpacingEm) {
      espacement = arrondir(Math.max(minLetterSpacingEm, espacement - 0.005), 3);
      element.style.letterSpacing = `${espacement}em`;
    } else if (taille > minPx) {
      taille = arrondir(Math.max(minPx, taille - 0.3), 2);
      element.style.fontSize = `${taille}px`;
    } else {
      return;
    }
  }
}

/** Undoes the fitting: the style sheet's size and spacing apply again. */
export function libererTitre(element: TitreAjustable): void {
  element.style.fontSize = "";
  element.style.letterSpacing = "";
}
