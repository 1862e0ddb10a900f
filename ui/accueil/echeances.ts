// The dated items of the application file that still call for action: the
// deadline of each vœu, the pieces to scan, the tests and interviews, the
// visa, guarantor and housing steps. Pure: the caller gives the records and today.
import {
  catalogueModules,
  fichesPourIndicateurs,
  validerDateFr,
  type DefinitionModule,
  type Fiche,
  type IdModule,
  type TableModule,
} from "../catalogue";
import { libelleFiche } from "../disposition/libelles";
import type { TablesLues } from "../socle/comptage";

/** Overdue, within 7 days (today included), within 30 days, later. */
export type GroupeEcheance = "retard" | "semaine" | "mois" | "plusTard";

export interface Echeance {
  moduleId: IdModule;
  table: TableModule;
  ficheId: string;
  /** The record's name (`libelleFiche`). */
  libelle: string;
  /** Key and label of the date field. */
  champ: string;
  libelleChamp: string;
  /** "JJ/MM/AAAA" as stored, and the same day as "AAAAMMJJ". */
  date: string;
  jourCompact: string;
  statut: string;
  /** Calendar days from today (local time) to the date; negative when overdue. */
  joursRestants: number;
  groupe: GroupeEcheance;
  /** Write counter of the record, so that a calendar sees an update as newer. */
  version: number;
}

/**
 * Statuses after which a dated item needs nothing more, per module, taken
 * from the module's own status options; "Annulée" (records from elsewhere)
 * closes an item in every module. Any other status leaves it open.
 */
export const STATUTS_FINAUX: Readonly<Partial<Record<IdModule, readonly string[]>>> = {
  module1: ["Accepté", "Choix définitif", "Refusé"],
  module2: ["Validé sur EEF"],
  module3: ["Réussi / Validé", "Passé"],
  module4: ["Validé / Obtenu"],
};
const STATUT_ANNULE = "Annulée";

/** The modules whose dates are deadlines; the budget's dates are past operations. */
export const modulesEcheances: readonly DefinitionModule[] = catalogueModules.filter((module) =>
  Object.hasOwn(STATUTS_FINAUX, module.id),
);

const MS_PAR_JOUR = 86_400_000;

function groupeDe(jours: number): GroupeEcheance {
  if (jours < 0) return "retard";
  if (jours <= 7) return "semaine";
  return jours <= 30 ? "mois" : "plusTard";
}

const texte = (valeur: unknown): string => (valeur === undefined || valeur === null ? "" : String(valeur).trim());

const ordreFrancais = new Intl.Collator("fr");

/** Earliest first; on the same day, in module order, then by name. */
function comparer(a: Echeance, b: Echeance): number {
  if (a.joursRestants !== b.joursRestants) return a.joursRestants - b.joursRestants;
  if (a.moduleId !== b.moduleId) return a.moduleId < b.moduleId ? -1 : 1;
  return ordreFrancais.compare(a.libelle, b.libelle);
}

// Records are never changed in place once read, and a large file read again
// after every pull keeps most of its objects: each record's items are worked
// out once a day.
const echeancesParFiche = new WeakMap<object, { jour: number; echeances: readonly Echeance[] }>();

/** The open dated items of one record, as seen on the day `jourCourant` (UTC midnight of the local date). */
function echeancesDeFiche(module: DefinitionModule, finaux: ReadonlySet<string>, fiche: Fiche, jourCourant: number): readonly Echeance[] {
  const gardees = echeancesParFiche.get(fiche);
  if (gardees?.jour === jourCourant) return gardees.echeances;
  const echeances: Echeance[] = [];
  const statut = texte(fiche["statut"]);
  if (!finaux.has(statut)) {
    for (const champ of module.champs) {
      if (champ.type !== "date") continue;
      const date = texte(fiche[champ.cle]);
      const lue = validerDateFr(date);
      if (!lue.valide) continue;
      const [annee, mois, jour] = lue.iso.split("-").map(Number) as [number, number, number];
      const joursRestants = Math.round((Date.UTC(annee, mois - 1, jour) - jourCourant) / MS_PAR_JOUR);
      echeances.push({
        moduleId: module.id,
        table: module.table,
        ficheId: String(fiche.id),
        libelle: libelleFiche(fiche),
        champ: champ.cle,
        libelleChamp: champ.libelle,
        date,
        jourCompact: lue.iso.replaceAll("-", ""),
        statut,
        joursRestants,
        groupe: groupeDe(joursRestants),
        version: Number(fiche.version_enregistrement) || 1,
      });
    }
  }
  echeancesParFiche.set(fiche, { jour: jourCourant, echeances });
  return echeances;
}

/**
 * Every open dated item of modules 1 to 4, earliest first. Training records
 * never count; within a module, samples count only when it holds nothing
 * else. An empty or impossible date is left out, and so is one more than
 * `joursMax` days away (the reminder wants only the near ones).
 */
export function rassemblerEcheances(tables: TablesLues, aujourdhui: Date = new Date(), joursMax = Infinity): Echeance[] {
  const jourCourant = Date.UTC(aujourdhui.getFullYear(), aujourdhui.getMonth(), aujourdhui.getDate());
  const echeances: Echeance[] = [];
  for (const module of modulesEcheances) {
    const finaux = new Set([...(STATUTS_FINAUX[module.id] ?? []), STATUT_ANNULE]);
    const ordinaires = (tables[module.table] ?? []).filter((fiche) => fiche.est_formation !== true);
    for (const fiche of fichesPourIndicateurs(ordinaires)) {
      for (const echeance of echeancesDeFiche(module, finaux, fiche, jourCourant)) {
        if (echeance.joursRestants <= joursMax) echeances.push(echeance);
      }
    }
  }
  return echeances.sort(comparer);
}

/** "aujourd'hui", "demain", "dans 3 jours", "en retard d'un jour", "en retard de 2 jours". */
export function delaiEnMots(jours: number): string {
  if (jours === 0) return "aujourd'hui";
  if (jours === 1) return "demain";
  if (jours > 1) return `dans ${jours} jours`;
  return jours === -1 ? "en retard d'un jour" : `en retard de ${-jours} jours`;
}
