// What the training certificates and the diploma print of their publisher.
// The signature and stamp pictures are PNG renderings of the SVG drawings
// beside them, reduced to one ink colour with a few transparency levels.
import { EDITEUR, LOGO_EDITEUR } from "../socle/identite";
import cachetEditeur from "./medias/cachet-editeur.png?inline";
import signatureEditeur from "./medias/signature-editeur.png?inline";

export interface IdentiteTitres {
  nomEditeur: string;
  slogan: string;
  /** The support WhatsApp number as printed. */
  numeroSupport: string;
  villeDelivrance: string;
  fonctionSignataire: string;
  nomSignataire: string;
  /** PNG data URLs, which the PDF writer reads as they are. */
  logo: string;
  signature: string;
  cachet: string;
}

export const IDENTITE_TITRES: Readonly<IdentiteTitres> = {
  nomEditeur: EDITEUR.nom,
  slogan: EDITEUR.slogan,
  numeroSupport: EDITEUR.telephoneSupportAffiche,
  villeDelivrance: "Brazzaville",
  fonctionSignataire: "Le Manager",
  nomSignataire: EDITEUR.signataireCertificats.nom,
  logo: LOGO_EDITEUR,
  signature: signatureEditeur,
  cachet: cachetEditeur,
};
