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
