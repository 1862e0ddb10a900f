export type * from "./types";
export { catalogueModules } from "./catalogue";
export { appliquerCalculs, evaluerIndicateurs, lireNombre, resteAPayer, valeursInitiales } from "./calculs";
export { cleExemple, fichesExemples } from "./exemples";
export { fichesPourIndicateurs } from "./indicateurs";
export {
  cleTriDateFr,
  controlerDateEnCours,
  dateDuJourFr,
  isoVersDateFr,
  masquerDateSaisie,
  MESSAGE_DATE_OBLIGATOIRE,
  segmentDate,
  validerDateFr,
} from "./dates";
export { estChampMontant, formaterMontant, formaterNombreSaisie, lireNombreSaisi } from "./montants";
export { libelleChoixPays, paysParCode, tablePays } from "./pays";
export { abreviationsLibelles, largeurTexteEm, libelleAvecDevise } from "./libelles";
export type { AbreviationLibelle } from "./libelles";
export { colonnesMobiles, presentationChamp } from "./presentation";
export { CHAMP_RELANCE, DELAI_RELANCE_DEFAUT, etapeDuStatut, etapesDesStatuts, LIBELLES_ETAPES, ORDRE_ETAPES, statutsEnAttente } from "./etapes";
export type { EtapeStatut } from "./etapes";
