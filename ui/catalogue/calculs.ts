import { dateDuJourFr } from "./dates";
import type { DefinitionModule, ValeursFiche } from "./types";

/** A stored value read as a number: empty or not a number counts as 0. */
export function lireNombre(valeur: unknown): number {
  if (typeof valeur === "number") return Number.isFinite(valeur) ? valeur : 0;
  if (typeof valeur !== "string" || valeur.trim() === "") return 0;
  const nombre = Number(valeur);
  return Number.isFinite(nombre) ? nombre : 0;
}

/** What is still due: never negative, an overpayment gives 0. */
export function resteAPayer(valeurs: ValeursFiche): number {
  return Math.max(0, lireNombre(valeurs["montant_attendu"]) - lireNombre(valeurs["montant_verse"]));
}

/** The values with every computed field of the module set, fields taken in form order. */
export function appliquerCalculs(module: DefinitionModule, valeurs: ValeursFiche): ValeursFiche {
  const resultat: ValeursFiche = { ...valeurs };
  for (const champ of module.champs) {
    if (champ.type === "calcule" && champ.calcule) resultat[champ.cle] = champ.calcule(resultat);
  }
  return resultat;
}

/** The four indicator values of the module over the given records, in order. */
export function evaluerIndicateurs(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
): number[] {
  return module.indicateurs.map((indicateur) => indicateur.formule(fiches));
}

/** Values of a new, empty record: generated codes, today's dates, first options. */
export function valeursInitiales(
  module: DefinitionModule,
  maintenant: Date = new Date(),
): ValeursFiche {
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) {
    if (champ.auto) valeurs[champ.cle] = champ.auto(maintenant);
    else if (champ.type === "date") valeurs[champ.cle] = dateDuJourFr(maintenant);
    else if (champ.type === "select" || champ.type === "statut") {
      valeurs[champ.cle] = champ.options?.[0] ?? "";
    } else valeurs[champ.cle] = "";
  }
  return appliquerCalculs(module, valeurs);
}
