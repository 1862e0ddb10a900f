// Keys of a tab row (WAI-ARIA tabs pattern): the arrows move to the
// neighbouring tab, wrapping round, Home and End go to the ends.

/** The tab that `touche` leads to from `courant`, or null for a key the row does not use. */
export function ongletVise<T>(touche: string, onglets: readonly T[], courant: T): T | null {
  if (onglets.length === 0) return null;
  const position = Math.max(0, onglets.indexOf(courant));
  const dernier = onglets.length - 1;
  const cible: Record<string, number> = {
    ArrowRight: position === dernier ? 0 : position + 1,
    ArrowLeft: position === 0 ? dernier : position - 1,
    Home: 0,
    End: dernier,
  };
  const index = cible[touche];
  return index === undefined ? null : (onglets[index] ?? null);
}
