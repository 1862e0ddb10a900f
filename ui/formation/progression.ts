// A learner's progress per module: reading the stored records, the outcome of
// an evaluation, and the titles (certificates, diploma) it opens.
import type { DefinitionModule, IdModule } from "../catalogue";
import { dateDuJourFr } from "../catalogue/dates";
import type { TypeTitre } from "../documents/titresFormation";
import { CODE_PRODUIT } from "../socle/identite";
import { SEUIL_REUSSITE, type Correction } from "./evaluation";

/** One learner's record for one module, as stored. */
export interface ProgressionModule {
  /** "{apprenant_id}::{module_id}". */
  id: string;
  apprenant_id: string;
  module_id: string;
  etat: "reussi" | "en_cours";
  /** Best mark so far, out of 20. */
  note?: number;
  /** "JJ/MM/AAAA": the day the module was first passed. */
  date_reussite?: string;
  /** "JJ/MM/AAAA": the day the certificate was first issued. */
  date_delivrance?: string;
  /** Fixed at the first evaluation. */
  reference?: string;
}

export type ProgressionsApprenant = Partial<Record<string, ProgressionModule>>;

const texte = (valeur: unknown): string | undefined => (typeof valeur === "string" ? valeur : undefined);

/** A stored record with every field of the wrong type read as absent; undefined when it names no module. */
export function lireProgression(brut: unknown): ProgressionModule | undefined {
  if (typeof brut !== "object" || brut === null) return undefined;
  const entree = brut as Record<string, unknown>;
  const moduleId = texte(entree.module_id);
  if (moduleId === undefined) return undefined;
  const apprenant = entree.apprenant_id === undefined || entree.apprenant_id === null ? "" : String(entree.apprenant_id);
  const note = typeof entree.note === "number" && Number.isFinite(entree.note) ? entree.note : undefined;
  return {
    id: texte(entree.id) ?? `${apprenant}::${moduleId}`,
    apprenant_id: apprenant,
    module_id: moduleId,
    etat: note !== undefined && note >= SEUIL_REUSSITE ? "reussi" : "en_cours",
    note,
    date_reussite: texte(entree.date_reussite),
    date_delivrance: texte(entree.date_delivrance),
    reference: texte(entree.reference),
  };
}

/** The learner's records by module; accounts with the same full name share them. */
export function progressionsDe(apprenant: string, enregistrements: readonly unknown[]): ProgressionsApprenant {
  const progressions: ProgressionsApprenant = {};
  for (const brut of enregistrements) {
    const progression = lireProgression(brut);
    if (progression && progression.apprenant_id === apprenant) progressions[progression.module_id] = progression;
  }
  return progressions;
}

export const estReussi = (progression: ProgressionModule | undefined): boolean =>
  progression?.note !== undefined && progression.note >= SEUIL_REUSSITE;

export function nombreReussis(modules: readonly Pick<DefinitionModule, "id">[], progressions: ProgressionsApprenant): number {
  return modules.filter((module) => estReussi(progressions[module.id])).length;
}

export function toutReussi(modules: readonly Pick<DefinitionModule, "id">[], progressions: ProgressionsApprenant): boolean {
  return modules.length > 0 && nombreReussis(modules, progressions) === modules.length;
}

/** Last four digits of the time in milliseconds. */
const quatreChiffres = (maintenantMs: number): string => String(Math.trunc(maintenantMs)).slice(-4).padStart(4, "0");

export function referenceCertificat(moduleId: string, maintenantMs: number): string {
  return `CERT-${CODE_PRODUIT}-${moduleId.toUpperCase()}-${quatreChiffres(maintenantMs)}`;
}

export function referenceDiplome(maintenantMs: number): string {
  return `DIPL-${CODE_PRODUIT}-${quatreChiffres(maintenantMs)}`;
}

/**
 * The record after a marked evaluation: the best mark is kept, the reference
 * is fixed at the first attempt, and the dates are those of the first pass.
 */
export function progressionApresEvaluation(
  apprenant: string,
  moduleId: IdModule,
  stockee: ProgressionModule | undefined,
  correction: Extract<Correction, { complete: true }>,
  maintenant: Date = new Date(),
): ProgressionModule {
  const note = Math.max(stockee?.note ?? 0, correction.score);
  const aujourdhui = dateDuJourFr(maintenant);
  const reussi = note >= SEUIL_REUSSITE;
  const progression: ProgressionModule = {
    id: `${apprenant}::${moduleId}`,
    apprenant_id: apprenant,
    module_id: moduleId,
    etat: reussi ? "reussi" : "en_cours",
    note,
    reference: stockee?.reference ?? referenceCertificat(moduleId, maintenant.getTime()),
    date_reussite: reussi ? (stockee?.date_reussite ?? aujourdhui) : stockee?.date_reussite,
    date_delivrance: reussi ? (stockee?.date_delivrance ?? aujourdhui) : stockee?.date_delivrance,
  };
  // Absent dates are left out rather than stored as undefined.
  if (progression.date_reussite === undefined) delete progression.date_reussite;
  if (progression.date_delivrance === undefined) delete progression.date_delivrance;
  return progression;
}

/** A title as the preview shows it; the learner's name is added for the PDF. */
export interface TitreAffiche {
  typeTitre: TypeTitre;
  moduleNom?: string;
  note?: number;
  dateReussite: string;
  dateDelivrance: string;
  reference: string;
}

const NOTE_PAR_DEFAUT = 16;

export function titreCertificat(
  module: Pick<DefinitionModule, "id" | "nom">,
  progression: ProgressionModule | undefined,
  maintenant: Date = new Date(),
): TitreAffiche {
  const aujourdhui = dateDuJourFr(maintenant);
  return {
    typeTitre: "certificat",
    moduleNom: module.nom,
    note: progression?.note ?? NOTE_PAR_DEFAUT,
    dateReussite: progression?.date_reussite ?? aujourdhui,
    dateDelivrance: progression?.date_delivrance ?? aujourdhui,
    reference: progression?.reference ?? `CERT-${CODE_PRODUIT}-${module.id.toUpperCase()}`,
  };
}

/** Dated today, with a new reference at each opening. */
export function titreDiplome(maintenant: Date = new Date()): TitreAffiche {
  const aujourdhui = dateDuJourFr(maintenant);
  return {
    typeTitre: "diplome",
    dateReussite: aujourdhui,
    dateDelivrance: aujourdhui,
    reference: referenceDiplome(maintenant.getTime()),
  };
}
