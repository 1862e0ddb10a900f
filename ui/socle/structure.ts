// The organisation settings record. Every reader merges what is stored over
// the defaults, so a record written by an older or partial writer is whole.
import { DELAI_RELANCE_DEFAUT, paysParCode, statutsEnAttente, type IdModule, type Pays } from "../catalogue";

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
  /** Days without change before a waiting record is due for a follow-up, per module that waits for answers. */
  delaisRelance: Partial<Record<IdModule, number>>;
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
  delaisRelance: {},
});

type Genre = "string" | "boolean" | "liste" | "delais";

const genres: Record<keyof Structure, Genre> = {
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
  delaisRelance: "delais",
};

export const DELAI_RELANCE_MAX = 365;

const estDelai = (valeur: unknown): boolean =>
  Number.isInteger(valeur) && (valeur as number) >= 1 && (valeur as number) <= DELAI_RELANCE_MAX;

function valeurValide(genre: Genre, valeur: unknown): boolean {
  if (genre === "liste") return Array.isArray(valeur) && valeur.every((ligne) => typeof ligne === "string");
  if (genre === "delais") {
    return typeof valeur === "object" && valeur !== null && !Array.isArray(valeur) && Object.values(valeur).every(estDelai);
  }
  return typeof valeur === genre;
}

/**
 * The stored value over the defaults, field by field. A known field of the
 * wrong type (a damaged record) counts as missing, so screens and documents
 * never meet a number where they expect text; fields this version does not
 * know are kept, so saving again loses nothing a newer writer put there.
 */
export function fusionnerStructure(stockee: unknown): Structure {
  const resultat: Structure = { ...structureParDefaut, niveaux: [], delaisRelance: {} };
  if (typeof stockee !== "object" || stockee === null || Array.isArray(stockee)) return resultat;
  for (const [cle, valeur] of Object.entries(stockee)) {
    const genre: Genre | undefined = Object.hasOwn(genres, cle) ? genres[cle as keyof Structure] : undefined;
    if (genre !== undefined && !valeurValide(genre, valeur)) continue;
    Object.assign(resultat, { [cle]: Array.isArray(valeur) ? [...valeur] : genre === "delais" ? { ...valeur } : valeur });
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

/** The follow-up delay of a module: the one set for it, else the default. */
export const delaiRelance = (structure: Pick<Structure, "delaisRelance">, moduleId: IdModule): number =>
  structure.delaisRelance[moduleId] ?? DELAI_RELANCE_DEFAUT;

/** The modules whose records wait for answers, the only ones a follow-up delay applies to. */
export const modulesRelancables = (Object.keys(statutsEnAttente) as IdModule[]).sort();
