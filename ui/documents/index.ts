export type * from "./types";
export { construireDocument } from "./construireDocument";
export { definitionPdf, lignesMeta, logoAffiche, titreEnCapitales } from "./definitionPdf";
export { gabaritPage, libelleFormatDocument, libelleOrientation, orientationValide } from "./gabarit";
export { exporterPdf, genererPdfBase64 } from "./exportPdf";
export { pdfEnBase64 } from "./moteurPdf";
export { imprimerDocument } from "./imprimerDocument";
export { pageImpression } from "./pageImpression";
export { descriptionFicheVierge, genererFicheVierge } from "./ficheVierge";
export { fonctionSignataire, imagesApposees, lieuEtDate, nomSignataire } from "./signaturePdf";
export {
  enregistrerOrientation,
  lireOrientations,
  nomOrientation,
  orientationDe,
  orientationsRecommandees,
  retablirOrientations,
} from "./orientations";
export { sauverFichier } from "./sauverFichier";
