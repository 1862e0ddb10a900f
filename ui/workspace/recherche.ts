import { etapeDuStatut, type DefinitionChamp, type DefinitionModule, type EtapeStatut, type ValeursFiche } from "../catalogue";
import { auRepos } from "../socle/auRepos";

/** Filter value that keeps every status. */
export const TOUS_LES_STATUTS = "TOUS";

const PREFIXE_ETAPE = "etape:";

/** Filter value that keeps every status of one stage (the dashboard's progress bars open the list on it). */
export const filtreEtape = (etape: EtapeStatut): string => `${PREFIXE_ETAPE}${etape}`;

const MARQUES_COMBINANTES = /[\u0300-\u036f]/g;
const HORS_ASCII = /[^\u0000-\u007f]/;

/** Accents and case removed, so that "etudiant" meets "Étudiant". */
export function normaliserTexte(texte: string): string {
  // Decomposing is the costly part, and plain ASCII has nothing to decompose.
  if (!HORS_ASCII.test(texte)) return texte.toLowerCase();
  return texte.normalize("NFD").replace(MARQUES_COMBINANTES, "").toLowerCase();
}

/** The search as typed, made comparable; empty means no search. */
export function normaliserRecherche(texte: string): string {
  return normaliserTexte(texte).trim();
}

/** The field that drives the filter, the badge and the status indicator. */
export function champStatut(module: Pick<DefinitionModule, "champs">): DefinitionChamp | undefined {
  return module.champs.find((champ) => champ.type === "statut");
}

// Normalising every value of every record at each keystroke is what makes a
// large list slow; records are immutable once read, so the text is kept.
const textesCherchables = new WeakMap<object, string>();
// Normalising is also the costly part of preparing a text. A list read again
// (after a save, or on coming back to the module) holds new objects with
// mostly the same values, so the normalised text is also kept by the text it
// comes from, up to a bound that keeps the memory in check.
const textesNormalises = new Map<string, string>();
const TEXTES_NORMALISES_MAX = 20_000;

function normaliserEnMemoire(brut: string): string {
  let texte = textesNormalises.get(brut);
  if (texte === undefined) {
    texte = normaliserTexte(brut);
    if (textesNormalises.size >= TEXTES_NORMALISES_MAX) textesNormalises.clear();
    textesNormalises.set(brut, texte);
  }
  return texte;
}

function texteCherchable(fiche: ValeursFiche): string {
  let texte = textesCherchables.get(fiche);
  if (texte === undefined) {
    const valeurs = Object.values(fiche).map((valeur) => (valeur === undefined || valeur === null ? "" : String(valeur)));
    texte = normaliserEnMemoire(valeurs.join(" "));
    textesCherchables.set(fiche, texte);
  }
  return texte;
}

// Work done per slice of idle time, so that a keystroke never waits long behind it.
const TRANCHE_MS = 8;

/**
 * Prepares the searchable text of the records a little at a time while the
 * page is idle, so that the first keystroke of a long list finds it ready.
 * Returns what stops it (the list was read again or the screen closed).
 */
export function preparerRechercheEnAttente(fiches: readonly ValeursFiche[]): () => void {
  let rang = 0;
  let annuler: (() => void) | null = null;
  function tranche() {
    const fin = performance.now() + TRANCHE_MS;
    while (rang < fiches.length && performance.now() < fin) texteCherchable(fiches[rang++]!);
    annuler = rang < fiches.length ? auRepos(tranche) : null;
  }
  annuler = auRepos(tranche);
  return () => annuler?.();
}

/** The records that pass the status filter and contain the search text in any of their stored values. */
export function filtrerFiches<T extends ValeursFiche>(
  fiches: readonly T[],
  module: Pick<DefinitionModule, "id" | "champs">,
  recherche: string,
  filtreStatut: string,
): T[] {
  const statut = champStatut(module);
  const cherche = normaliserRecherche(recherche);
  const etape = filtreStatut.startsWith(PREFIXE_ETAPE) ? filtreStatut.slice(PREFIXE_ETAPE.length) : null;
  const garde = (valeur: unknown): boolean =>
    filtreStatut === TOUS_LES_STATUTS || (etape !== null ? etapeDuStatut(module.id, valeur) === etape : String(valeur ?? "") === filtreStatut);
  return fiches.filter((fiche) => {
    if (statut && !garde(fiche[statut.cle])) return false;
    return cherche === "" || texteCherchable(fiche).includes(cherche);
  });
}
