// On phones the on-screen keyboard takes half the screen: while it is open
// the bottom bar steps aside.

export const LARGEUR_MIN_SANS_CLAVIER = 640;

/** What the detection reads of the focused element. */
export interface ElementFocalisable {
  tagName: string;
  type?: string;
}

const TYPES_NON_SAISISSABLES = new Set(["checkbox", "range", "file"]);

export function estChampEditable(element: ElementFocalisable | null | undefined): boolean {
  switch (element?.tagName.toUpperCase()) {
    case "TEXTAREA":
    case "SELECT":
      return true;
    case "INPUT":
      return !TYPES_NON_SAISISSABLES.has((element.type ?? "text").toLowerCase());
    default:
      return false;
  }
}

export interface SituationClavier {
  largeurFenetre: number;
  hauteurFenetre: number;
  /** Height of the visual viewport, when the browser reports one. */
  hauteurVisible?: number;
  elementActif: ElementFocalisable | null | undefined;
}

export function clavierOuvert({ largeurFenetre, hauteurFenetre, hauteurVisible, elementActif }: SituationClavier): boolean {
  if (largeurFenetre >= LARGEUR_MIN_SANS_CLAVIER) return false;
  const fenetreReduite = hauteurVisible !== undefined && hauteurVisible < 0.78 * hauteurFenetre;
  return fenetreReduite || estChampEditable(elementActif);
}
