import { useEffect, useState } from "react";

const PREMIER_LOT = 150;
const LOT_SUIVANT = 500;

/**
 * How many rows of a long list to draw: a first batch at once, the rest a
 * batch per frame, so that a keystroke in the search of a module holding
 * thousands of records answers at once. Starts again from the first batch
 * whenever `cle` (what selects and orders the rows) changes.
 */
export function useRenduProgressif(total: number, cle: string): number {
  const [etat, setEtat] = useState({ cle, limite: PREMIER_LOT });
  const limite = etat.cle === cle ? etat.limite : PREMIER_LOT;
  if (etat.cle !== cle) setEtat({ cle, limite });

  useEffect(() => {
    if (limite >= total) return;
    const image = requestAnimationFrame(() => setEtat((avant) => ({ ...avant, limite: avant.limite + LOT_SUIVANT })));
    return () => cancelAnimationFrame(image);
  }, [limite, total]);

  return Math.min(limite, total);
}
