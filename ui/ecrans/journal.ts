// Texts of the journal screen.
import type { ResultatVerification } from "../store/journal";

export const LIGNES_JOURNAL = 80;

export function messageVerification(resultat: ResultatVerification): string {
  return resultat.intact
    ? `Chaîne SHA-256 intacte (${resultat.total} entrées).`
    : `Anomalie détectée à l'index ${resultat.anomalieIndex}.`;
}

/** "2026-03-05T14:02:09.123Z" shows as "2026-03-05 14:02:09". */
export function horodatageAffiche(horodatage: string): string {
  return String(horodatage).replace("T", " ").slice(0, 19);
}

export function empreinteCourte(hash: string): string {
  return String(hash).slice(0, 12);
}
