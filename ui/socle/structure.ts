// The organisation settings record. Every reader merges what is stored over
// the defaults, so a record written by an older or partial writer is whole.
import { paysParCode, type Pays } from "../catalogue";

// A type, not an interface: it must fit where the store takes any settings object.
export type Structure = {
  nomOrganisme: string;
  niveaux: string[];
  paysCode: string;
  devise: string;
  mentionsDroite: string;
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  logoDataUrl?: string;
  apposerSignature: boolean;
  signatureDataUrl?: string;
  apposerCachet: boolean;
  cachetDataUrl?: string;
};

export const structureParDefaut: Readonly<Structure> = Object.freeze({
  nomOrganisme: "Mon Entreprise",
  niveaux: [],
  paysCode: "CG",
  devise: "FCFA",
  mentionsDroite: "République du Congo\nDevise : FCFA (XAF)",
  villeSignature: "Brazzaville",
  signataireTitre: "",
  signataireNom: "",
  signataireFonction: "Le Responsable",
  afficherLogo: false,
  apposerSignature: false,
  apposerCachet: false,
});

type Genre = "string" | "boolean";

const genres: Record<keyof Structure, Genre | "liste"> = {
  nomOrganisme: "string",
  niveaux: "liste",
  paysCode: "string",
  devise: "string",
  mentionsDroite: "string",
  villeSignature: "string",
  signataireTitre: "string",
  signataireNom: "string",
  signataireFonction: "string",
  afficherLogo: "boolean",
  logoDataUrl: "string",
  apposerSignature: "boolean",
  signatureDataUrl: "string",
  apposerCachet: "boolean",
  cachetDataUrl: "string",
};

function valeurValide(genre: Genre | "liste", valeur: unknown): boolean {
  if (genre === "liste") return Array.isArray(valeur) && valeur.every((ligne) => typeof ligne === "string");
  return typeof valeur === genre;
}

/**
 * The stored value over the defaults, field by field. A known field of the
 * wrong type (a damaged record) counts as missing, so screens and documents
 * never meet a number where they expect text; fields this version does not
 * know are kept, so saving again loses nothing a newer writer put there.
 */
export function fusionnerStructure(stockee: unknown): Structure {
  const resultat: Structure = { ...structureParDefaut, niveaux: [...structureParDefaut.niveaux] };
  if (typeof stockee !== "object" || stockee === null || Array.isArray(stockee)) return resultat;
  for (const [cle, valeur] of Object.entries(stockee)) {
    const genre: Genre | "liste" | undefined = Object.hasOwn(genres, cle) ? genres[cle as keyof Structure] : undefined;
    if (genre !== undefined && !valeurValide(genre, valeur)) continue;
    Object.assign(resultat, { [cle]: Array.isArray(valeur) ? [...valeur] : valeur });
  }
  return resultat;
}

/** The right-hand header mention that goes with a country. */
export function mentionsDuPays(pays: Pays): string {
  return `${pays.nom}\nDevise : ${pays.deviseAffichee} (${pays.devise})`;
}

/** Choosing a country sets its code, its displayed currency and the header mention. */
export function structurePourPays(structure: Structure, paysCode: string): Structure {
  const pays = paysParCode(paysCode);
  return { ...structure, paysCode: pays.code, devise: pays.deviseAffichee, mentionsDroite: mentionsDuPays(pays) };
}
