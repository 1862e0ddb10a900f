import { cleTriDateFr, estChampMontant, lireNombre, type DefinitionModule, type SensTri, type ValeursFiche } from "../catalogue";

export interface EtatTri {
  /** A field key, or "" for the load order. */
  colonne: string;
  sens: SensTri;
}

const collationFrancaise = new Intl.Collator("fr");

const texte = (valeur: unknown): string => (valeur === undefined || valeur === null ? "" : String(valeur));

type CleTri = string | number;

/** How a column sorts: each value turned into a key once, then keys compared. */
interface OrdreColonne {
  cle: (valeur: unknown) => CleTri;
  comparer: (a: CleTri, b: CleTri) => number;
}

const comparerTextesBruts = (a: CleTri, b: CleTri): number => (a < b ? -1 : a > b ? 1 : 0);

/** Amounts by number, dates by calendar, the rest in French order. */
function ordreColonne(module: Pick<DefinitionModule, "champs">, cle: string): OrdreColonne {
  const champ = module.champs.find((candidat) => candidat.cle === cle);
  if (champ && estChampMontant(champ.cle, champ.type)) return { cle: lireNombre, comparer: (a, b) => (a as number) - (b as number) };
  if (champ?.type === "date") return { cle: cleTriDateFr, comparer: comparerTextesBruts };
  return { cle: texte, comparer: (a, b) => collationFrancaise.compare(a as string, b as string) };
}

// Records are never changed in place once read, so each one's key for a
// column is worked out once: a list sorted again after a pull then compares
// kept keys instead of parsing 5,000 dates twice per comparison.
const clesParFiche = new WeakMap<object, Map<string, CleTri>>();

/** Compares two records on the sorted column, in the sort's direction. */
function comparateurFiches(module: Pick<DefinitionModule, "champs">, tri: EtatTri): (a: ValeursFiche, b: ValeursFiche) => number {
  const { cle, comparer } = ordreColonne(module, tri.colonne);
  const facteur = tri.sens === "asc" ? 1 : -1;
  const cleDe = (fiche: ValeursFiche): CleTri => {
    let cles = clesParFiche.get(fiche);
    if (!cles) clesParFiche.set(fiche, (cles = new Map()));
    let valeur = cles.get(tri.colonne);
    if (valeur === undefined) cles.set(tri.colonne, (valeur = cle(fiche[tri.colonne])));
    return valeur;
  };
  return (a, b) => facteur * comparer(cleDe(a), cleDe(b));
}

/** A sorted copy; without a column the load order stays. */
export function trierFiches<T extends ValeursFiche>(
  fiches: readonly T[],
  module: Pick<DefinitionModule, "champs">,
  tri: EtatTri,
): T[] {
  if (tri.colonne === "") return [...fiches];
  return [...fiches].sort(comparateurFiches(module, tri));
}

/** A list and its sort, to place only the new records of the next list. */
export interface TriPrecedent<T> {
  fiches: readonly T[];
  triees: readonly T[];
}

/** Beyond this share of new records, sorting the whole list costs less. */
const PART_NOUVELLES_MAX = 0.25;

/**
 * `trierFiches` of `fiches`, worked out from `precedent` (the same sort of an
 * earlier list): records still there in the same objects keep their order,
 * the others are placed by binary search. Ties keep the order of `fiches`,
 * as the stable sort does.
 */
export function retrierFiches<T extends ValeursFiche>(
  fiches: readonly T[],
  module: Pick<DefinitionModule, "champs">,
  tri: EtatTri,
  precedent?: TriPrecedent<T>,
): T[] {
  if (!precedent || tri.colonne === "") return trierFiches(fiches, module, tri);
  const anciennes = new Set(precedent.fiches);
  const nouvelles = fiches.filter((fiche) => !anciennes.has(fiche));
  if (nouvelles.length > fiches.length * PART_NOUVELLES_MAX) return trierFiches(fiches, module, tri);
  const rangs = new Map(fiches.map((fiche, rang) => [fiche, rang]));
  const comparer = comparateurFiches(module, tri);
  const ordre = (a: T, b: T) => comparer(a, b) || rangs.get(a)! - rangs.get(b)!;
  const triees = precedent.triees.filter((fiche) => rangs.has(fiche));
  // A list whose kept records came in another order is sorted whole.
  for (let i = 1; i < triees.length; i += 1) if (ordre(triees[i - 1]!, triees[i]!) > 0) return trierFiches(fiches, module, tri);
  for (const fiche of nouvelles) {
    let bas = 0;
    let haut = triees.length;
    while (bas < haut) {
      const milieu = (bas + haut) >> 1;
      if (ordre(triees[milieu]!, fiche) < 0) bas = milieu + 1;
      else haut = milieu;
    }
    triees.splice(bas, 0, fiche);
  }
  return triees;
}

/** The same column again flips the direction; another one starts ascending. */
export function basculerTri(tri: EtatTri, cle: string): EtatTri {
  if (tri.colonne === cle) return { colonne: cle, sens: tri.sens === "asc" ? "desc" : "asc" };
  return { colonne: cle, sens: "asc" };
}

/** Sort of a module shown for the first time in the session. */
export function triParDefaut(module: Pick<DefinitionModule, "triDefaut">): EtatTri {
  const { colonne, sens } = module.triDefaut ?? {};
  return colonne ? { colonne, sens: sens === "asc" ? "asc" : "desc" } : { colonne: "", sens: "desc" };
}
