export { exporterCsv, nomFichierCsv, texteCsv } from "./exportCsv";
export { importerCsv, MESSAGE_CSV_ILLISIBLE, MESSAGE_CSV_VIDE } from "./importCsv";
export type { ResultatImport } from "./importCsv";
