export { exporterCsv, nomFichierCsv, texteCsv, TYPE_CSV } from "./exportCsv";
export { ficheDepuisCellules, importerCsv, MESSAGE_CSV_ILLISIBLE, MESSAGE_CSV_VIDE } from "./importCsv";
export type { ResultatImport } from "./importCsv";
export { cellulesCsv, lignesCsv, separateurCsv } from "./lectureCsv";
