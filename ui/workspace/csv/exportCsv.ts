import { dateDuJourFr, type DefinitionModule, type ValeursFiche } from "../../catalogue";
import { sauverFichier, texteEnBase64, type ResultatSauvegarde } from "../../documents/sauverFichier";
import { texteSansFormule } from "./formules";

const BOM = "\uFEFF";
const SEPARATEUR = ";";
const FIN_DE_LIGNE = "\r\n";
const TYPE_CSV = "text/csv;charset=utf-8";

/** A number as plain decimal digits, never in exponent notation. */
function nombreEnClair(nombre: number): string {
  const texte = String(nombre);
  if (!/e/i.test(texte)) return texte;
  return nombre.toLocaleString("en-US", { useGrouping: false, maximumFractionDigits: 20 });
}

function texteValeur(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return "";
  if (typeof valeur === "number") return nombreEnClair(valeur);
  return texteSansFormule(String(valeur));
}

/**
 * Quoted when it holds a separator of either kind, a quote, a tab or a line
 * end: a spreadsheet set to commas would otherwise split "x,=HYPERLINK(…)"
 * and read its second half as a formula.
 */
function celluleCsv(texte: string): string {
  return /[;,"\t\r\n]/.test(texte) ? `"${texte.replace(/"/g, '""')}"` : texte;
}

/** Every field of the module in catalogue order, under its label; starts with a byte-order mark. */
export function texteCsv(module: Pick<DefinitionModule, "champs">, fiches: readonly ValeursFiche[]): string {
  const ligne = (cellules: readonly string[]) => cellules.map(celluleCsv).join(SEPARATEUR);
  const entete = ligne(module.champs.map((champ) => champ.libelle));
  const corps = fiches.map((fiche) => ligne(module.champs.map((champ) => texteValeur(fiche[champ.cle]))));
  return BOM + [entete, ...corps].join(FIN_DE_LIGNE);
}

/** "{module id}-{JJ-MM-AAAA}.csv", today's date. */
export function nomFichierCsv(module: Pick<DefinitionModule, "id">, maintenant: Date = new Date()): string {
  return `${module.id}-${dateDuJourFr(maintenant).replaceAll("/", "-")}.csv`;
}

/** Saves the shown records as CSV; null when there is nothing to export. */
export async function exporterCsv(
  module: Pick<DefinitionModule, "id" | "champs">,
  fiches: readonly ValeursFiche[],
  maintenant: Date = new Date(),
): Promise<ResultatSauvegarde | null> {
  if (fiches.length === 0) return null;
  const resultat = await sauverFichier(nomFichierCsv(module, maintenant), TYPE_CSV, texteEnBase64(texteCsv(module, fiches)));
  if (!resultat.ok) return resultat;
  return { ...resultat, message: `${fiches.length} ligne(s) CSV exportée(s). ${resultat.message}` };
}
