import type { DefinitionModule } from "../catalogue";

/** What the screen answers when a role triggers an action it does not see. */
export const REFUS = {
  creation: "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.",
  modification: "Rôle Lecteur : la modification n'est pas autorisée.",
  enregistrement: "Rôle Lecteur : enregistrement refusé (lecture seule).",
  creationRapide: "Rôle Lecteur : création refusée.",
  suppression: "Votre rôle ne permet pas la suppression d'enregistrements.",
  importCsv: "Rôle Lecteur : import CSV refusé.",
} as const;

export type VueEcranModule = "liste" | "formulaire" | "fiche";

/** "3 éléments (exemples) · Lecture seule" and its variants. */
export function libelleCompteur(nombre: number, exemplesSeulement: boolean, lectureSeule: boolean): string {
  const base = `${nombre} ${nombre <= 1 ? "élément" : "éléments"}`;
  return `${base}${nombre > 0 && exemplesSeulement ? " (exemples)" : ""}${lectureSeule ? " · Lecture seule" : ""}`;
}

type ModuleNomme = Pick<DefinitionModule, "nom" | "objetCentral">;

/** The title the shell shows for the current view. */
export function titreVue(vue: VueEcranModule, module: ModuleNomme, enEdition: boolean): string {
  if (vue === "liste") return module.nom;
  if (vue === "fiche") return `Fiche — ${module.objetCentral}`;
  return `${enEdition ? "Modifier" : "Nouveau"} — ${module.objetCentral}`;
}

/** The shorter title of the phone context bar over the form and the record sheet. */
export function titreBarreContexte(vue: Exclude<VueEcranModule, "liste">, module: ModuleNomme, enEdition: boolean): string {
  if (vue === "fiche") return `Fiche · ${module.objetCentral}`;
  return `${enEdition ? "Modifier" : "Nouveau"} · ${module.objetCentral}`;
}

export const messageSuppression = (nombre: number): string => `${nombre} élément(s) supprimé(s) définitivement.`;

export const libelleSelection = (nombre: number): string => `${nombre} élément(s) sélectionné(s)`;
