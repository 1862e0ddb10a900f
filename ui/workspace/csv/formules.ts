// Text that a guest typed must not run as a formula in the spreadsheet where
// the owner opens the export: a spreadsheet reads a cell starting with one of
// these characters as a formula, and a leading single quote as "plain text".

const DEBUT_DE_FORMULE = /^'*[=+\-@\t\r]/;
const QUOTE_AJOUTEE = /^'+[=+\-@\t\r]/;

/** The text with one single quote before it when it would start a formula (or starts with quotes before such a character). */
export function texteSansFormule(texte: string): string {
  return DEBUT_DE_FORMULE.test(texte) ? `'${texte}` : texte;
}

/** Removes the one quote that `texteSansFormule` added, so an export imported again gives back the same text. */
export function texteDeFormuleNeutralisee(cellule: string): string {
  return QUOTE_AJOUTEE.test(cellule) ? cellule.slice(1) : cellule;
}
