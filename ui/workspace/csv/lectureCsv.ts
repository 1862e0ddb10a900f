// Splitting CSV text written by this application or by hand: `;` or `,`,
// cells optionally in double quotes.

/**
 * Lines of the text. A line end inside a quoted cell belongs to the cell, so
 * that notes written on several lines come back whole; when the quotes do
 * not pair up, every line end counts, so one stray quote spoils only its line.
 */
function lignesBrutes(texte: string): string[] {
  const lignes: string[] = [];
  let courante = "";
  let entreGuillemets = false;
  for (const caractere of texte) {
    if (caractere === '"') entreGuillemets = !entreGuillemets;
    if (caractere === "\n" && !entreGuillemets) {
      lignes.push(courante.endsWith("\r") ? courante.slice(0, -1) : courante);
      courante = "";
    } else {
      courante += caractere;
    }
  }
  if (entreGuillemets) return texte.split(/\r?\n/);
  lignes.push(courante);
  return lignes;
}

/** Non-blank lines of a CSV text, without its byte-order mark. */
export function lignesCsv(texte: string): string[] {
  return lignesBrutes(texte.replace(/^\uFEFF/, "")).filter((ligne) => ligne.trim() !== "");
}

export const separateurCsv = (entete: string): ";" | "," => (entete.includes(";") ? ";" : ",");

/** Cells of one line, each trimmed; `""` inside quotes is one quote. */
export function cellulesCsv(ligne: string, separateur: string): string[] {
  const cellules: string[] = [];
  let cellule = "";
  let entreGuillemets = false;
  for (let i = 0; i < ligne.length; i += 1) {
    const caractere = ligne[i]!;
    if (entreGuillemets) {
      if (caractere !== '"') cellule += caractere;
      else if (ligne[i + 1] === '"') {
        cellule += '"';
        i += 1;
      } else entreGuillemets = false;
    } else if (caractere === '"') entreGuillemets = true;
    else if (caractere === separateur) {
      cellules.push(cellule.trim());
      cellule = "";
    } else cellule += caractere;
  }
  cellules.push(cellule.trim());
  return cellules;
}
