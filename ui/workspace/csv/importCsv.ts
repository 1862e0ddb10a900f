import { appliquerCalculs, type DefinitionModule, type ValeursFiche } from "../../catalogue";
import type { ResultatEcriture } from "../ecritureFiche";
import { texteDeFormuleNeutralisee } from "./formules";
import { cellulesCsv, lignesCsv, separateurCsv } from "./lectureCsv";

export const MESSAGE_CSV_VIDE = "Le fichier CSV ne contient aucune donnée à importer.";
export const MESSAGE_CSV_ILLISIBLE = "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

export interface ResultatImport {
  ok: boolean;
  message: string;
  /** Records written, also those written before an error stopped the import. */
  importees: number;
}

/** Column index of each field named by a header cell (key or label, any case); the last column wins. */
function colonnesDesChamps(module: DefinitionModule, entete: readonly string[]): Map<string, number> {
  const colonnes = new Map<string, number>();
  entete.forEach((cellule, index) => {
    const nom = cellule.toLowerCase();
    const champ = module.champs.find((c) => c.cle.toLowerCase() === nom || c.libelle.toLowerCase() === nom);
    if (champ) colonnes.set(champ.cle, index);
  });
  return colonnes;
}

/** "1 234,50" → 1234.5; anything unreadable → 0. */
function montantCsv(cellule: string): number {
  const nombre = Number(cellule.replace(/\s/g, "").replace(",", "."));
  return Number.isFinite(nombre) ? nombre : 0;
}

/**
 * A new record from one line, computed and generated values filled in. Its
 * keys follow the catalogue order, so that a record is named by its own code
 * rather than by the code of the record it points to.
 */
function ficheDepuisCellules(
  module: DefinitionModule,
  colonnes: ReadonlyMap<string, number>,
  cellules: readonly string[],
  maintenant: Date = new Date(),
): ValeursFiche {
  const lues: ValeursFiche = {};
  for (const champ of module.champs) {
    const index = colonnes.get(champ.cle);
    const brute = index === undefined ? undefined : cellules[index];
    const cellule = brute === undefined ? undefined : texteDeFormuleNeutralisee(brute);
    if (cellule !== undefined) lues[champ.cle] = champ.type === "montant" ? montantCsv(cellule) : cellule;
  }
  const calculees = appliquerCalculs(module, lues);
  const fiche: ValeursFiche = {};
  for (const champ of module.champs) {
    const valeur = calculees[champ.cle];
    const vide = valeur === undefined || valeur === null || valeur === "";
    if (champ.auto && vide) fiche[champ.cle] = champ.auto(maintenant);
    else if (champ.cle in calculees) fiche[champ.cle] = valeur;
  }
  fiche.est_exemple = false;
  return fiche;
}

async function lireTexte(source: string | Blob): Promise<string> {
  if (typeof source === "string") return source;
  // A file in another encoding is refused rather than imported with broken accents.
  return new TextDecoder("utf-8", { fatal: true }).decode(await source.arrayBuffer());
}

/** Imports every line as a new record, one write after the other; a refused write is skipped. */
export async function importerCsv(
  module: DefinitionModule,
  source: string | Blob,
  ecrire: (valeurs: ValeursFiche) => Promise<ResultatEcriture>,
): Promise<ResultatImport> {
  let importees = 0;
  try {
    const lignes = lignesCsv(await lireTexte(source));
    const [entete, ...donnees] = lignes;
    if (entete === undefined || donnees.length === 0) return { ok: false, message: MESSAGE_CSV_VIDE, importees };
    const separateur = separateurCsv(entete);
    const colonnes = colonnesDesChamps(module, cellulesCsv(entete, separateur));
    for (const ligne of donnees) {
      const resultat = await ecrire(ficheDepuisCellules(module, colonnes, cellulesCsv(ligne, separateur)));
      if (resultat.ok) importees += 1;
    }
    return { ok: true, message: `${importees} ligne(s) importée(s) depuis le fichier CSV.`, importees };
  } catch {
    return { ok: false, message: MESSAGE_CSV_ILLISIBLE, importees };
  }
}
