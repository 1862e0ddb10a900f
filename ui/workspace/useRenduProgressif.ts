import { useCallback, useEffect, useState } from "react";

const PREMIER_LOT = 150;
const LOT_SUIVANT = 300;
// Rows are added before the end of the drawn list comes into view.
const MARGE_AVANT_FIN = "1200px";

/**
 * How many rows of a long list to draw: a first batch, then a batch more
 * each time the end of what is drawn nears the screen. A module holding
 * thousands of records then opens and answers a search keystroke at once,
 * and the user still scrolls through every row in order. Starts again from
 * the first batch whenever `cle` (what selects and orders the rows) changes.
 */
export function useRenduProgressif(total: number, cle: string) {
  const [etat, setEtat] = useState({ cle, limite: PREMIER_LOT });
  const [sentinelle, setSentinelle] = useState<Element | null>(null);
  const limite = etat.cle === cle ? etat.limite : PREMIER_LOT;
  if (etat.cle !== cle) setEtat({ cle, limite });

  useEffect(() => {
    if (!sentinelle || limite >= total) return;
    // Observed again after each batch, so a fast scroll keeps adding rows.
    const observateur = new IntersectionObserver(
      ([entree]) => {
        if (entree?.isIntersecting) setEtat((avant) => ({ ...avant, limite: avant.limite + LOT_SUIVANT }));
      },
      { rootMargin: `0px 0px ${MARGE_AVANT_FIN} 0px` },
    );
    observateur.observe(sentinelle);
    return () => observateur.disconnect();
  }, [sentinelle, limite, total]);

  return { nombreRendu: Math.min(limite, total), sentinelle: useCallback((element: Element | null) => setSentinelle(element), []) };
}
