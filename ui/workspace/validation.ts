import { appliquerCalculs, validerDateFr, type DefinitionChamp, type DefinitionModule, type ValeursFiche } from "../catalogue";

const estVide = (valeur: unknown): boolean => valeur === undefined || valeur === null || String(valeur).trim() === "";

const messageObligatoire = (champ: DefinitionChamp): string => `Le champ « ${champ.libelle} » est obligatoire.`;

/** The date's own message, or null when the date is absent or valid. */
function erreurDate(champ: DefinitionChamp, valeur: unknown): string | null {
  if (champ.type !== "date" || estVide(valeur)) return null;
  const resultat = validerDateFr(String(valeur));
  return resultat.valide ? null : resultat.erreur;
}

function erreurChamp(champ: DefinitionChamp, valeur: unknown): string | null {
  if (champ.obligatoire && estVide(valeur)) return messageObligatoire(champ);
  const date = erreurDate(champ, valeur);
  if (date) return date;
  if (champ.type === "montant" && !estVide(valeur) && Number(valeur) < 0) {
    return `Le champ « ${champ.libelle} » ne peut pas être négatif.`;
  }
  return null;
}

/** At most one error per field, by key; empty when the record may be written. */
export function validerFiche(module: Pick<DefinitionModule, "champs">, valeurs: ValeursFiche): Record<string, string> {
  const erreurs: Record<string, string> = {};
  for (const champ of module.champs) {
    const erreur = erreurChamp(champ, valeurs[champ.cle]);
    if (erreur) erreurs[champ.cle] = erreur;
  }
  return erreurs;
}

/**
 * The errors once a field has changed: a field already marked is checked
 * again, so its error goes as soon as the value is right; the others wait for
 * the next save. The same object comes back when nothing changes.
 */
export function erreursApresSaisie(
  module: Pick<DefinitionModule, "champs">,
  erreurs: Record<string, string>,
  cle: string,
  valeur: unknown,
): Record<string, string> {
  const avant = erreurs[cle];
  const champ = module.champs.find((candidat) => candidat.cle === cle);
  if (avant === undefined || !champ) return erreurs;
  const apres = erreurChamp(champ, valeur);
  if (apres === avant) return erreurs;
  const { [cle]: _corrigee, ...autres } = erreurs;
  return apres === null ? autres : { ...autres, [cle]: apres };
}

const NOMBRE_CHAMPS_RAPIDES = 6;

/**
 * The fields of the quick-create form: the first six that are neither computed
 * nor long text, then any other required one, since a required field that
 * cannot be typed would make every quick creation fail.
 */
export function champsCreationRapide(module: Pick<DefinitionModule, "champs">): DefinitionChamp[] {
  const saisissables = module.champs.filter((champ) => champ.type !== "calcule" && champ.type !== "textarea");
  const premiers = saisissables.slice(0, NOMBRE_CHAMPS_RAPIDES);
  const requisEnPlus = saisissables.slice(NOMBRE_CHAMPS_RAPIDES).filter((champ) => champ.obligatoire);
  return [...premiers, ...requisEnPlus];
}

/** The first error of a quick creation, in catalogue order, or null. */
export function erreurCreationRapide(module: DefinitionModule, valeurs: ValeursFiche): string | null {
  const calculees = appliquerCalculs(module, valeurs);
  for (const champ of module.champs) {
    const valeur = calculees[champ.cle];
    if (champ.obligatoire && estVide(valeur)) return messageObligatoire(champ);
    const date = erreurDate(champ, valeur);
    if (date) return `${champ.libelle} : ${date}`;
  }
  return null;
}
