import { useEffect, useLayoutEffect, useState } from "react";
import { flushSync } from "react-dom";
import { plageAffichee, plageCouvre, plageManque } from "./plageLignes";
import { useStable } from "../socle/useStable";

// A row of the wide table with its buttons, until the rows drawn have been measured.
const HAUTEUR_LIGNE_INITIALE = 53;
// Rows drawn beyond each edge of the screen, so that a scroll step or a Tab
// lands on rows already there; the rows are redrawn only once fewer than
// half of them are left on one side.
const MARGE = 8;
const RESERVE = MARGE / 2;

/** Class of the two rows that stand in for the rows not drawn. */
export const CLASSE_ESPACE_LIGNES = "veldor-espace-lignes";

export interface FenetreLignes {
  /** Rows drawn: `debut` (included) to `fin` (excluded) of the list. */
  debut: number;
  fin: number;
  /** Heights that stand in for the rows above and below those drawn. */
  espaceAvant: number;
  espaceApres: number;
  /** To be given the table body as its ref. */
  corps: (element: HTMLTableSectionElement | null) => void;
}

function hauteurMoyenne(corps: HTMLTableSectionElement): number | null {
  let somme = 0;
  let nombre = 0;
  for (const ligne of corps.rows) {
    if (ligne.classList.contains(CLASSE_ESPACE_LIGNES)) continue;
    somme += ligne.getBoundingClientRect().height;
    nombre += 1;
  }
  return nombre > 0 ? somme / nombre : null;
}

/**
 * Draws only the rows of a long list that are on screen, with a margin: a
 * module holding thousands of records opens, answers a keystroke and scrolls
 * at the cost of a few dozen rows. The page keeps the height of the whole
 * list, and printing the page draws every row.
 */
export function useFenetreLignes(liste: readonly unknown[]): FenetreLignes {
  const total = liste.length;
  const [corps, setCorps] = useState<HTMLTableSectionElement | null>(null);
  const [etat, setEtat] = useState(() => ({
    debut: 0,
    fin: Math.ceil(window.innerHeight / HAUTEUR_LIGNE_INITIALE) + MARGE,
    hauteur: HAUTEUR_LIGNE_INITIALE,
  }));
  const [impression, setImpression] = useState(false);
  const debut = impression ? 0 : Math.min(etat.debut, total);
  const fin = impression ? total : Math.min(Math.max(etat.fin, debut), total);

  /** Answers the rows to draw for the page as it stands, or null while those drawn will do. */
  const plageSuivante = useStable(() => {
    if (!corps || impression) return null;
    const hauteur = hauteurMoyenne(corps) ?? etat.hauteur;
    const geometrie = { haut: corps.getBoundingClientRect().top, hauteurEcran: window.innerHeight, hauteurLigne: hauteur, total };
    const ecran = plageAffichee(geometrie, 0);
    // The height also sets the room kept for the rows not drawn, hence the whole page's.
    const memeHauteur = Math.abs(hauteur - etat.hauteur) < 0.5;
    if (memeHauteur && plageCouvre({ debut, fin }, ecran, RESERVE, total)) return null;
    return { plage: { ...plageAffichee(geometrie, MARGE), hauteur }, manque: plageManque({ debut, fin }, ecran) };
  });

  // A new list (a keystroke, a sort, a new reading) or another table: drawn before the paint.
  useLayoutEffect(() => {
    const suivante = plageSuivante();
    if (suivante) setEtat(suivante.plage);
  }, [plageSuivante, corps, liste]);

  useEffect(() => {
    const suivre = () => {
      const suivante = plageSuivante();
      if (!suivante) return;
      // A jump leaves rows on screen undrawn: they must be there for this frame.
      if (suivante.manque) flushSync(() => setEtat(suivante.plage));
      else setEtat(suivante.plage);
    };
    const avantImpression = () => flushSync(() => setImpression(true));
    const apresImpression = () => setImpression(false);
    window.addEventListener("scroll", suivre, { passive: true });
    window.addEventListener("resize", suivre);
    window.addEventListener("beforeprint", avantImpression);
    window.addEventListener("afterprint", apresImpression);
    return () => {
      window.removeEventListener("scroll", suivre);
      window.removeEventListener("resize", suivre);
      window.removeEventListener("beforeprint", avantImpression);
      window.removeEventListener("afterprint", apresImpression);
    };
  }, [plageSuivante]);

  return { debut, fin, espaceAvant: debut * etat.hauteur, espaceApres: (total - fin) * etat.hauteur, corps: setCorps };
}
