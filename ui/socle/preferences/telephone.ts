// Whether the viewport counts as a phone: narrow, or a touch screen held sideways.

export interface Fenetre {
  largeur: number;
  hauteur: number;
  pointeurGrossier: boolean;
}

export const LARGEUR_MAX_TELEPHONE = 639;

export function estFenetreTelephone({ largeur, hauteur, pointeurGrossier }: Fenetre): boolean {
  return largeur <= LARGEUR_MAX_TELEPHONE || (pointeurGrossier && hauteur <= 500 && largeur <= 920);
}

function mesurerFenetre(): Fenetre {
  const fenetre = globalThis.window as Window | undefined;
  const racine = globalThis.document?.documentElement;
  return {
    largeur: fenetre?.innerWidth || racine?.clientWidth || 1024,
    hauteur: fenetre?.innerHeight || racine?.clientHeight || 800,
    pointeurGrossier: fenetre?.matchMedia?.("(pointer: coarse)").matches ?? false,
  };
}

export function estAffichageTelephone(): boolean {
  return estFenetreTelephone(mesurerFenetre());
}
