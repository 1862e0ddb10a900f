// The records that went out and have heard nothing for too long: a vœu still
// "Soumis EEF", a visa file still "En traitement"… each one unchanged for at
// least its module's follow-up delay. Pure: the caller gives the records,
// the delays and today.
import {
  catalogueModules,
  fichesPourIndicateurs,
  statutsEnAttente,
  type DefinitionModule,
  type Fiche,
  type IdModule,
  type TableModule,
} from "../catalogue";
import { libelleFiche } from "../disposition/libelles";
import type { TablesLues } from "../socle/comptage";
import { delaiRelance, type Structure } from "../socle/structure";

export interface Relance {
  moduleId: IdModule;
  table: TableModule;
  ficheId: string;
  libelle: string;
  statut: string;
  /** Whole calendar days since the record last changed. */
  joursAttente: number;
  /** The day of that last change, "JJ/MM/AAAA". */
  depuis: string;
  /** The day the follow-up fell due (last change + the module's delay), "AAAAMMJJ". */
  jourDu: string;
  version: number;
  /** The record as read, so that marking it followed-up writes on top of it. */
  fiche: Fiche;
}

const MS_PAR_JOUR = 86_400_000;
const deux = (n: number): string => String(n).padStart(2, "0");

/** The local calendar day of an instant, counted in days since 1970. */
const jourLocal = (instant: Date): number =>
  Date.UTC(instant.getFullYear(), instant.getMonth(), instant.getDate()) / MS_PAR_JOUR;

/** "AAAAMMJJ" of a day counted since 1970. */
function jourCompact(jour: number): string {
  const date = new Date(jour * MS_PAR_JOUR);
  return `${date.getUTCFullYear()}${deux(date.getUTCMonth() + 1)}${deux(date.getUTCDate())}`;
}

/**
 * Every waiting record due for a follow-up, longest wait first. Training
 * records never count; samples count only in a module holding nothing else;
 * a record without a readable modification time is left out.
 */
export function rassemblerRelances(
  tables: TablesLues,
  structure: Pick<Structure, "delaisRelance">,
  aujourdhui: Date = new Date(),
): Relance[] {
  const jourCourant = jourLocal(aujourdhui);
  const relances: Relance[] = [];
  for (const module of catalogueModules) {
    const enAttente = statutsEnAttente[module.id];
    if (!enAttente) continue;
    const delai = delaiRelance(structure, module.id);
    const ordinaires = (tables[module.table] ?? []).filter((fiche) => fiche.est_formation !== true);
    for (const fiche of fichesPourIndicateurs(ordinaires)) {
      const statut = typeof fiche.statut === "string" ? fiche.statut.trim() : "";
      if (!enAttente.includes(statut)) continue;
      const modifiee = new Date(String(fiche.modifie_le ?? ""));
      if (Number.isNaN(modifiee.getTime())) continue;
      const jourModifie = jourLocal(modifiee);
      const joursAttente = jourCourant - jourModifie;
      if (joursAttente < delai) continue;
      relances.push({
        moduleId: module.id,
        table: module.table,
        ficheId: String(fiche.id),
        libelle: libelleFiche(fiche),
        statut,
        joursAttente,
        depuis: `${deux(modifiee.getDate())}/${deux(modifiee.getMonth() + 1)}/${modifiee.getFullYear()}`,
        jourDu: jourCompact(jourModifie + delai),
        version: Number(fiche.version_enregistrement) || 1,
        fiche,
      });
    }
  }
  return relances.sort((a, b) => b.joursAttente - a.joursAttente || a.libelle.localeCompare(b.libelle, "fr"));
}

/** "sans nouvelles depuis 1 jour", "sans nouvelles depuis 23 jours". */
export const attenteEnMots = (jours: number): string => `sans nouvelles depuis ${jours} jour${jours > 1 ? "s" : ""}`;

/** Who the record deals with: its first required text field after its name (the university, the centre, the bank). */
function interlocuteur(module: DefinitionModule, fiche: Fiche, libelle: string): string {
  for (const champ of module.champs) {
    if (champ.type !== "texte" || !champ.obligatoire) continue;
    const valeur = typeof fiche[champ.cle] === "string" ? (fiche[champ.cle] as string).trim() : "";
    if (valeur && valeur !== libelle) return valeur;
  }
  return "";
}

/** The French message prepared for the follow-up, naming the record. */
export function messageRelance(relance: Pick<Relance, "moduleId" | "libelle" | "statut" | "depuis" | "fiche">, nomOrganisme: string): string {
  const module = catalogueModules.find((candidat) => candidat.id === relance.moduleId)!;
  const aupres = interlocuteur(module, relance.fiche, relance.libelle);
  const objet = `${module.objetCentral} « ${relance.libelle} »${aupres ? ` (${aupres})` : ""}`;
  return [
    "Bonjour,",
    `Je me permets de revenir vers vous au sujet de mon dossier : ${objet}, au statut « ${relance.statut} » depuis le ${relance.depuis}.`,
    "Pourriez-vous m'indiquer où en est son traitement et s'il manque une pièce de ma part ?",
    `Merci d'avance. ${nomOrganisme}`.trim(),
  ].join("\n");
}
