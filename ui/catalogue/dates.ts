import type { ControleDate, ResultatDate, SegmentDate } from "./types";

const FORMAT_DATE_FR = /^(\d{2})\/(\d{2})\/(\d{4})$/;
const DEBUT_ISO = /^(\d{4})-(\d{2})-(\d{2})/;

const MESSAGE_FORMAT_DATE = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
const MESSAGE_MOIS = "Le mois doit être compris entre 01 et 12.";
const MESSAGE_ANNEE = "L'année doit être comprise entre 1900 et 2100.";
const MESSAGE_JOUR = "Le jour doit être compris entre 01 et 31.";
/** Also shown by the date field when a required date is left empty. */
export const MESSAGE_DATE_OBLIGATOIRE = "La date est obligatoire (format JJ/MM/AAAA).";

function deuxChiffres(n: number): string {
  return String(n).padStart(2, "0");
}

function estBissextile(annee: number): boolean {
  return (annee % 4 === 0 && annee % 100 !== 0) || annee % 400 === 0;
}

function joursDuMois(mois: number, annee: number): number {
  if (mois === 2) return estBissextile(annee) ? 29 : 28;
  return [4, 6, 9, 11].includes(mois) ? 30 : 31;
}

/** Strict check of a complete date "JJ/MM/AAAA". */
export function validerDateFr(texte: string): ResultatDate {
  const saisie = texte.trim();
  const parties = FORMAT_DATE_FR.exec(saisie);
  if (!parties) return { valide: false, erreur: MESSAGE_FORMAT_DATE };
  const [, jj = "", mm = "", aaaa = ""] = parties;
  const jour = Number(jj);
  const mois = Number(mm);
  const annee = Number(aaaa);
  if (mois < 1 || mois > 12) return { valide: false, erreur: MESSAGE_MOIS };
  if (annee < 1900 || annee > 2100) return { valide: false, erreur: MESSAGE_ANNEE };
  if (jour < 1 || jour > joursDuMois(mois, annee)) {
    return { valide: false, erreur: `La date ${saisie} n'existe pas dans le calendrier.` };
  }
  return { valide: true, iso: `${aaaa}-${mm}-${jj}` };
}

/** Lenient check of a date still being typed: only what is already there is judged. */
export function controlerDateEnCours(texte: string, obligatoire = false): ControleDate {
  const saisie = texte.trim();
  if (saisie === "") {
    return obligatoire ? { valide: false, erreur: MESSAGE_DATE_OBLIGATOIRE } : { valide: true };
  }
  const chiffres = saisie.replace(/\D/g, "");
  if (chiffres.length >= 2) {
    const jour = Number(chiffres.slice(0, 2));
    if (jour < 1 || jour > 31) return { valide: false, erreur: MESSAGE_JOUR };
  }
  if (chiffres.length >= 4) {
    const mois = Number(chiffres.slice(2, 4));
    if (mois < 1 || mois > 12) return { valide: false, erreur: MESSAGE_MOIS };
  }
  if (saisie.length === 10) {
    const resultat = validerDateFr(saisie);
    return resultat.valide ? { valide: true } : resultat;
  }
  return { valide: true };
}

/** "JJ/MM/AAAA" when the text starts with an ISO date, else the text unchanged. */
export function isoVersDateFr(texte: string): string {
  const parties = DEBUT_ISO.exec(texte);
  if (!parties) return texte;
  const [, aaaa, mm, jj] = parties;
  return `${jj}/${mm}/${aaaa}`;
}

/** Text to put back into a date input: a pasted ISO date, or at most 8 digits with slashes. */
export function masquerDateSaisie(texte: string): string {
  const saisie = texte.trim();
  if (DEBUT_ISO.test(saisie)) return isoVersDateFr(saisie);
  const chiffres = saisie.replace(/\D/g, "").slice(0, 8);
  if (chiffres.length <= 2) return chiffres;
  if (chiffres.length <= 4) return `${chiffres.slice(0, 2)}/${chiffres.slice(2)}`;
  return `${chiffres.slice(0, 2)}/${chiffres.slice(2, 4)}/${chiffres.slice(4)}`;
}

/** Today's local calendar date as "JJ/MM/AAAA". */
export function dateDuJourFr(maintenant: Date = new Date()): string {
  const jour = deuxChiffres(maintenant.getDate());
  const mois = deuxChiffres(maintenant.getMonth() + 1);
  return `${jour}/${mois}/${maintenant.getFullYear()}`;
}

/** Character range of the day, month or year under a caret position. */
export function segmentDate(position: number): SegmentDate {
  if (position >= 0 && position <= 2) return { debut: 0, fin: 2 };
  if (position >= 3 && position <= 5) return { debut: 3, fin: 5 };
  return { debut: 6, fin: 10 };
}

/**
 * Sort key of a date value: "JJ/MM/AAAA" becomes "AAAA-MM-JJ", so that keys
 * compared as plain text follow the calendar; anything else stays as it is.
 */
export function cleTriDateFr(valeur: unknown): string {
  const texte = valeur == null ? "" : String(valeur);
  const parties = FORMAT_DATE_FR.exec(texte);
  if (!parties) return texte;
  const [, jj, mm, aaaa] = parties;
  return `${aaaa}-${mm}-${jj}`;
}
