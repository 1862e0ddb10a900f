/** Orientation remembered per document type, kept in local storage on this device. */
import { ecrireLocal, lireLocal, retirerLocal } from "../socle/preferences/stockageLocal";

export type Orientation = "portrait" | "landscape";
export type TypeDocument = "fiche" | "liste" | "vierge" | "contrat";

export type PreferencesOrientation = Record<TypeDocument, Orientation> & { derniere: Orientation };

const CLE_ORIENTATIONS = "veldor-doc-orientation-v1";

export const orientationsRecommandees: Readonly<PreferencesOrientation> = {
  fiche: "portrait",
  liste: "landscape",
  vierge: "landscape",
  contrat: "portrait",
  derniere: "portrait",
};

const clesPreferences = Object.keys(orientationsRecommandees) as (keyof PreferencesOrientation)[];

/** "Portrait" or "Paysage", as on the selector's buttons. */
export function nomOrientation(orientation: Orientation): string {
  return orientation === "landscape" ? "Paysage" : "Portrait";
}

function estOrientation(valeur: unknown): valeur is Orientation {
  return valeur === "portrait" || valeur === "landscape";
}

function lireStockage(): unknown {
  try {
    return JSON.parse(lireLocal(CLE_ORIENTATIONS) ?? "null");
  } catch {
    return null;
  }
}

export function lireOrientations(): PreferencesOrientation {
  const stocke = lireStockage();
  const lues = { ...orientationsRecommandees };
  if (typeof stocke !== "object" || stocke === null) return lues;
  for (const cle of clesPreferences) {
    const valeur = (stocke as Record<string, unknown>)[cle];
    if (estOrientation(valeur)) lues[cle] = valeur;
  }
  return lues;
}

export function orientationDe(type: TypeDocument): Orientation {
  return lireOrientations()[type];
}

export function enregistrerOrientation(type: TypeDocument, orientation: Orientation): PreferencesOrientation {
  const nouvelles = { ...lireOrientations(), [type]: orientation, derniere: orientation };
  ecrireLocal(CLE_ORIENTATIONS, JSON.stringify(nouvelles));
  return nouvelles;
}

export function retablirOrientations(): PreferencesOrientation {
  retirerLocal(CLE_ORIENTATIONS);
  return { ...orientationsRecommandees };
}
