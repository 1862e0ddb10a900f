import { validerDateFr } from "../catalogue";

export const ANNEE_MIN_CALENDRIER = 1920;
export const ANNEE_MAX_CALENDRIER = 2050;

export const NOMS_MOIS = [
  "Janvier",
  "Février",
  "Mars",
  "Avril",
  "Mai",
  "Juin",
  "Juillet",
  "Août",
  "Septembre",
  "Octobre",
  "Novembre",
  "Décembre",
] as const;

export const JOURS_SEMAINE = ["Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"] as const;

/** A month of the calendar; `mois` from 0 (January) as in Date. */
export interface MoisCalendrier {
  annee: number;
  mois: number;
}

const borner = (annee: number): number => Math.min(ANNEE_MAX_CALENDRIER, Math.max(ANNEE_MIN_CALENDRIER, annee));

export const anneesCalendrier = (): number[] =>
  Array.from({ length: ANNEE_MAX_CALENDRIER - ANNEE_MIN_CALENDRIER + 1 }, (_, i) => ANNEE_MIN_CALENDRIER + i);

/** A day of the calendar, the one that holds the focus in the grid. */
export interface JourCalendrier extends MoisCalendrier {
  jour: number;
}

const joursDansLeMois = ({ annee, mois }: MoisCalendrier): number => new Date(Date.UTC(annee, mois + 1, 0)).getUTCDate();

/** A day of a month, shortened to the month's last day (31 → 30, 29 February → 28). */
const dansLeMois = (mois: MoisCalendrier, jour: number): JourCalendrier => ({ ...mois, jour: Math.min(jour, joursDansLeMois(mois)) });

const PREMIER_JOUR: JourCalendrier = { annee: ANNEE_MIN_CALENDRIER, mois: 0, jour: 1 };
const DERNIER_JOUR: JourCalendrier = { annee: ANNEE_MAX_CALENDRIER, mois: 11, jour: 31 };

/** The calendar's first or last day for a year before or after its years, null inside them. */
const borneDepassee = (annee: number): JourCalendrier | null =>
  annee < ANNEE_MIN_CALENDRIER ? PREMIER_JOUR : annee > ANNEE_MAX_CALENDRIER ? DERNIER_JOUR : null;

/** The field's date when it is valid, otherwise today; a year outside the calendar's becomes its nearest one. */
export function jourInitial(valeur: string, aujourdHui: Date = new Date()): JourCalendrier {
  const resultat = validerDateFr(valeur);
  if (!resultat.valide) {
    return dansLeMois({ annee: borner(aujourdHui.getFullYear()), mois: aujourdHui.getMonth() }, aujourdHui.getDate());
  }
  const [annee = 0, mois = 1, jour = 1] = resultat.iso.split("-").map(Number);
  return dansLeMois({ annee: borner(annee), mois: mois - 1 }, jour);
}

/** Ten years back or forth, never past the calendar's first or last year. */
export function deplacerDecennie(jour: JourCalendrier, sens: -1 | 1): JourCalendrier {
  return dansLeMois({ annee: borner(jour.annee + 10 * sens), mois: jour.mois }, jour.jour);
}

/** Another month or year picked in the lists: the focused day follows, shortened if needed. */
export function changerMois(jour: JourCalendrier, mois: MoisCalendrier): JourCalendrier {
  return dansLeMois(mois, jour.jour);
}

const TOUCHES_JOURS: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 };

/**
 * The day a key of the grid moves to: a day or a week with the arrows, a month with
 * Page Up/Down (a year with Shift), the week's Monday or Sunday with Home/End.
 * Null for any other key. Never leaves the calendar's years.
 */
export function deplacerDansGrille(jour: JourCalendrier, touche: string, majuscule = false): JourCalendrier | null {
  const date = new Date(Date.UTC(jour.annee, jour.mois, jour.jour));
  const decalageLundi = (date.getUTCDay() + 6) % 7;
  const ecartJours =
    TOUCHES_JOURS[touche] ?? (touche === "Home" ? -decalageLundi : touche === "End" ? 6 - decalageLundi : undefined);
  if (ecartJours !== undefined) {
    const cible = new Date(Date.UTC(jour.annee, jour.mois, jour.jour + ecartJours));
    return borneDepassee(cible.getUTCFullYear()) ?? { annee: cible.getUTCFullYear(), mois: cible.getUTCMonth(), jour: cible.getUTCDate() };
  }
  if (touche !== "PageUp" && touche !== "PageDown") return null;
  const sens = touche === "PageUp" ? -1 : 1;
  // The 1st of the target month, so that Date does not spill a 31st into the next month.
  const premier = new Date(Date.UTC(jour.annee + (majuscule ? sens : 0), jour.mois + (majuscule ? 0 : sens), 1));
  return borneDepassee(premier.getUTCFullYear()) ?? dansLeMois({ annee: premier.getUTCFullYear(), mois: premier.getUTCMonth() }, jour.jour);
}

const NOMS_JOURS = ["dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"] as const;

/** The spoken name of a day: "lundi 14 décembre 2026". */
export function nomJourComplet({ annee, mois, jour }: JourCalendrier): string {
  const jourSemaine = NOMS_JOURS[new Date(Date.UTC(annee, mois, jour)).getUTCDay()];
  return `${jourSemaine} ${jour} ${NOMS_MOIS[mois]?.toLowerCase()} ${annee}`;
}

/** The cells of a month, Monday first: null before the 1st, then the day numbers. */
export function casesDuMois({ annee, mois }: MoisCalendrier): (number | null)[] {
  const premierJour = new Date(annee, mois, 1).getDay();
  const decalage = (premierJour + 6) % 7;
  const nombreJours = new Date(annee, mois + 1, 0).getDate();
  return [
    ...Array.from({ length: decalage }, () => null),
    ...Array.from({ length: nombreJours }, (_, i) => i + 1),
  ];
}

/** The month's cells cut into weeks of seven, the last one filled with empty cells. */
export function semainesDuMois(mois: MoisCalendrier): (number | null)[][] {
  const cases = casesDuMois(mois);
  while (cases.length % 7 !== 0) cases.push(null);
  return Array.from({ length: cases.length / 7 }, (_, i) => cases.slice(7 * i, 7 * i + 7));
}

const deuxChiffres = (n: number): string => String(n).padStart(2, "0");

/** "JJ/MM/AAAA" of a day of the shown month. */
export function dateChoisie(jour: number, { annee, mois }: MoisCalendrier): string {
  return `${deuxChiffres(jour)}/${deuxChiffres(mois + 1)}/${annee}`;
}
