export type * from "./types";
export { libelleCourtColonne, libelleFiche } from "./libelles";
export { couleurStatut } from "./statut";
export type { CouleurStatut } from "./statut";
export { alignementParDefaut } from "./alignementParDefaut";
export {
  alignementCellule,
  CLE_ALIGNEMENTS,
  enregistrerAlignements,
  LIGNE_ENTETE,
  lireAlignements,
  nombreReglages,
  PADDING_ECRAN,
  PADDING_PDF,
  preferencesParDefaut,
  reglerCellule,
  reglerColonne,
  reglerDensite,
  reinitialiserAlignements,
} from "./preferencesAlignement";
export {
  alignementAffiche,
  appliquerChoixAlignement,
  cibleInitiale,
  libelleCibleAlignement,
  porteeDeCible,
} from "./barreAlignement";
export type { CibleAlignement, PorteeAlignement } from "./barreAlignement";
export { BadgeStatut } from "./BadgeStatut";
export { BarreAlignement } from "./BarreAlignement";
export type { ProprietesBarreAlignement } from "./BarreAlignement";
export { colonnesListeMobile, totauxListeMobile } from "./listeMobile";
export { agencementFormulaire, pourcentagesLigne, profilLargeur } from "./agencementFormulaire";
export { attributsChampFormulaire, styleCellule } from "./stylesDisposition";
export type { AttributsChampFormulaire } from "./stylesDisposition";
