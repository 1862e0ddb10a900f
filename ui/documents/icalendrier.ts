// iCalendar text (RFC 5545): escaped values, content lines folded at 75
// octets without ever cutting a UTF-8 character, CRLF line ends.

const FIN_DE_LIGNE = "\r\n";
const OCTETS_PAR_LIGNE = 75;

/** A TEXT value: backslash, semicolon, comma and line breaks escaped; other control characters dropped. */
export function echapperTexte(valeur: string): string {
  return valeur
    .replace(/\r\n?|\n/g, "\n")
    .replace(/[\\;,]/g, (caractere) => `\\${caractere}`)
    .replace(/\n/g, "\\n")
    .replace(/[\u0000-\u0008\u000a-\u001f\u007f]/g, "");
}

const octetsUtf8 = (pointDeCode: number): number =>
  pointDeCode < 0x80 ? 1 : pointDeCode < 0x800 ? 2 : pointDeCode < 0x10000 ? 3 : 4;

/** One content line folded: no physical line longer than 75 octets, each continuation starting with a space. */
export function plierLigne(ligne: string): string {
  const morceaux: string[] = [];
  let courant = "";
  let octets = 0;
  for (const caractere of ligne) {
    const taille = octetsUtf8(caractere.codePointAt(0) ?? 0);
    if (octets + taille > OCTETS_PAR_LIGNE) {
      morceaux.push(courant);
      courant = " ";
      octets = 1;
    }
    courant += caractere;
    octets += taille;
  }
  morceaux.push(courant);
  return morceaux.join(FIN_DE_LIGNE);
}

/** A property, its parameters and its (already formatted) value, e.g. `DTSTART;VALUE=DATE:20261215`. */
export type LigneCalendrier = readonly [nom: string, valeur: string];

/** A component: its name, its properties and its sub-components, in order. */
export interface ComposantCalendrier {
  nom: string;
  proprietes: readonly LigneCalendrier[];
  composants?: readonly ComposantCalendrier[];
}

function lignesDe(composant: ComposantCalendrier): string[] {
  return [
    `BEGIN:${composant.nom}`,
    ...composant.proprietes.map(([nom, valeur]) => `${nom}:${valeur}`),
    ...(composant.composants ?? []).flatMap(lignesDe),
    `END:${composant.nom}`,
  ];
}

/** The whole object, every line folded and ended by CRLF. */
export function texteCalendrier(calendrier: ComposantCalendrier): string {
  return lignesDe(calendrier).map((ligne) => plierLigne(ligne) + FIN_DE_LIGNE).join("");
}

const deux = (n: number): string => String(n).padStart(2, "0");

/** A UTC DATE-TIME, "AAAAMMJJTHHMMSSZ". */
export function horodatageUtc(instant: Date): string {
  return (
    `${instant.getUTCFullYear()}${deux(instant.getUTCMonth() + 1)}${deux(instant.getUTCDate())}` +
    `T${deux(instant.getUTCHours())}${deux(instant.getUTCMinutes())}${deux(instant.getUTCSeconds())}Z`
  );
}

/** The day after a DATE "AAAAMMJJ" (the exclusive end of an all-day event). */
export function jourSuivant(jourCompact: string): string {
  const annee = Number(jourCompact.slice(0, 4));
  const mois = Number(jourCompact.slice(4, 6));
  const jour = Number(jourCompact.slice(6, 8));
  const suivant = new Date(Date.UTC(annee, mois - 1, jour + 1));
  return `${suivant.getUTCFullYear()}${deux(suivant.getUTCMonth() + 1)}${deux(suivant.getUTCDate())}`;
}
