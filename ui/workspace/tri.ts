import {
  comparerDatesFr,
  estChampMontant,
  lireNombre,
  type DefinitionModule,
  type SensTri,
  type ValeursFiche,
} from "../catalogue";

export interface EtatTri {
  /** A field key, or "" for the load order. */
  colonne: string;
  sens: SensTri;
}

const collationFrancaise = new Intl.Collator("fr");

const texte = (valeur: unknown): string => (valeur === undefined || valeur === null ? "" : String(valeur));

/** How two values of one column compare: amounts by number, dates by calendar, the rest in French order. */
export function comparateurColonne(
  module: Pick<DefinitionModule, "champs">,
  cle: string,
): (a: unknown, b: unknown) => number {
  const champ = module.champs.find((candidat) => candidat.cle === cle);
  if (champ && estChampMontant(champ.cle, champ.type)) return (a, b) => lireNombre(a) - lireNombre(b);
  if (champ?.type === "date") return comparerDatesFr;
  return (a, b) => collationFrancaise.compare(texte(a), texte(b));
}

/** A sorted copy; without a column the load order stays. */
export function trierFiches<T extends ValeursFiche>(
  fiches: readonly T[],
  module: Pick<DefinitionModule, "champs">,
  tri: EtatTri,
): T[] {
  if (tri.colonne === "") return [...fiches];
  const comparer = comparateurColonne(module, tri.colonne);
  const facteur = tri.sens === "asc" ? 1 : -1;
  return [...fiches].sort((a, b) => facteur * comparer(a[tri.colonne], b[tri.colonne]));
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
  const comparer = comparateurColonne(module, tri.colonne);
  const facteur = tri.sens === "asc" ? 1 : -1;
  const ordre = (a: T, b: T) => facteur * comparer(a[tri.colonne], b[tri.colonne]) || rangs.get(a)! - rangs.get(b)!;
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
