// Settings screen: what each card changes in the organisation record, and its messages.
import { nomOrientation, type Orientation, type TypeDocument } from "../documents/orientations";
import type { Structure } from "../socle/structure";

export interface Visuel {
  image: "logoDataUrl" | "signatureDataUrl" | "cachetDataUrl";
  drapeau: "afficherLogo" | "apposerSignature" | "apposerCachet";
  bouton: string;
  caseACocher: string;
  hauteurApercuPx: number;
}

export const visuels: readonly Visuel[] = [
  { image: "logoDataUrl", drapeau: "afficherLogo", bouton: "Importer mon logo", caseACocher: "Afficher mon logo sur les PDF", hauteurApercuPx: 34 },
  { image: "signatureDataUrl", drapeau: "apposerSignature", bouton: "Importer ma signature", caseACocher: "Apposer ma signature", hauteurApercuPx: 34 },
  { image: "cachetDataUrl", drapeau: "apposerCachet", bouton: "Importer mon cachet", caseACocher: "Apposer mon cachet", hauteurApercuPx: 44 },
];

export const MESSAGE_VISUEL_IMPORTE = "Visuel importé et activé pour vos documents A4.";
export const MESSAGE_IMAGE_ILLISIBLE = "Impossible de charger ce fichier image.";
export const MESSAGE_MANUSCRIT =
  "Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.";

/** A newly imported image is switched on at once. */
export function avecVisuel(structure: Structure, visuel: Visuel, dataUrl: string): Structure {
  return { ...structure, [visuel.image]: dataUrl, [visuel.drapeau]: true };
}

/** Signature and stamp off, images kept, logo untouched. */
export function retourAuManuscrit(structure: Structure): Structure {
  return { ...structure, apposerSignature: false, apposerCachet: false };
}

export const lignesOrientation: readonly { type: TypeDocument; libelle: string; nomMessage: string }[] = [
  { type: "fiche", libelle: "Fiches individuelles", nomMessage: "des fiches individuelles" },
  { type: "liste", libelle: "États récapitulatifs & tableaux", nomMessage: "des états récapitulatifs" },
  { type: "vierge", libelle: "Fiches vierges terrain (PDF)", nomMessage: "des fiches vierges" },
];

export const MESSAGE_ORIENTATIONS_RETABLIES =
  "Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).";

export function messageOrientation(type: TypeDocument, orientation: Orientation): string {
  const ligne = lignesOrientation.find((candidate) => candidate.type === type);
  return `Orientation ${ligne?.nomMessage ?? "du document"} enregistrée : ${nomOrientation(orientation)}.`;
}

/** Field sizes read in "dp" in the phone layout, "px" elsewhere. */
export function textesAffichage(telephone: boolean) {
  const unite = telephone ? "dp" : "px";
  return {
    hauteur: (n: number) => `Hauteur (${n} ${unite})`,
    ecart: (n: number) => `Écart libellé (${n} ${unite})`,
    exemple: telephone
      ? "Saisie 40 dp / 2 dp — compacte et confortable"
      : "Saisie confortable 16 px — hauteur et espacement appliqués",
    retablir: telephone ? "Rétablir par défaut (40 dp / 2 dp)" : "Rétablir les valeurs par défaut",
  };
}
