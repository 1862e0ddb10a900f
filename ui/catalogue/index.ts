export type * from "./types";
export { catalogueModules } from "./catalogue";
export { appliquerCalculs, evaluerIndicateurs, lireNombre, resteAPayer, valeursInitiales } from "./calculs";
export { cleExemple, fichesExemples } from "./exemples";
export {
  comparerDatesFr,
  controlerDateEnCours,
  dateDuJourFr,
  isoVersDateFr,
  masquerDateSaisie,
  segmentDate,
  validerDateFr,
} from "./dates";
