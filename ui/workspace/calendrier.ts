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

/** The month of a valid field value, otherwise the current month; always within the calendar's years. */
export function moisInitial(valeur: string, aujourdHui: Date = new Date()): MoisCalendrier {
  const resultat = validerDateFr(valeur);
  if (resultat.valide) {
    const [annee = "", mois = ""] = resultat.iso.split("-");
    return { annee: borner(Number(annee)), mois: Number(mois) - 1 };
  }
  return { annee: borner(aujourdHui.getFullYear()), mois: aujourdHui.getMonth() };
}

/** Ten years back or forth, never past the calendar's first or last year. */
export function deplacerDecennie(mois: MoisCalendrier, sens: -1 | 1): MoisCalendrier {
  return { ...mois, annee: borner(mois.annee + 10 * sens) };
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

const deuxChiffres = (n: number): string => String(n).padStart(2, "0");

/** "JJ/MM/AAAA" of a day of the shown month. */
export function dateChoisie(jour: number, { annee, mois }: MoisCalendrier): string {
  return `${deuxChiffres(jour)}/${deuxChiffres(mois + 1)}/${annee}`;
}
