// Identity of the application and of its publisher, shown by the shell and
// written into documents, backups and snapshots.
import logoEditeur from "./medias/logo-editeur-veldor.png?inline";

export const NOM_APPLICATION = "VELDOR Orvanel Pro";
export const VERSION_APPLICATION = "1.0.1";
/** Basis of the database name; written into backups and snapshots. */
export const IDENTIFIANT_PAQUET = "com.veldor.orvanel";
/** Upper case in certificate references; lower case (`orv`) in file names. */
export const CODE_PRODUIT = "ORV";
export const CODE_PRODUIT_FICHIER = CODE_PRODUIT.toLowerCase();

export const TEXTE_OBJET =
  "VELDOR Orvanel Pro : Pilotage complet et 100 % hors ligne d'un dossier Campus France (Études en France — DAP / Hors DAP) et d'admission universitaire internationale — vœux d'universités et réponses, pièces justificatives et diplômes, tests de langue TCF/DELF et entretien pédagogique, visa long séjour VLS-TS, garant/AVI et logement, budget global du projet d'études.";

/** The application logo, an asset copied beside the bundle. */
export const LOGO_APPLICATION = "./favicon.svg";
/** The publisher's raster logo, carried inside the bundle as a data URL. */
export const LOGO_EDITEUR: string = logoEditeur;

export interface Editeur {
  nom: string;
  slogan: string;
  /** International number, digits only, as a WhatsApp link wants it. */
  telephoneSupport: string;
  /** The same number written for reading. */
  telephoneSupportAffiche: string;
  email: string;
  ville: string;
  /** Who signs the training certificates and the diploma. */
  signataireCertificats: { nom: string; fonction: string };
}

// The support number and address are placeholders of the publisher: the
// number uses a reserved-looking block and the domain is not a real one.
export const EDITEUR: Editeur = {
  nom: "VELDOR",
  slogan: "Votre projet d'études, maîtrisé de bout en bout.",
  telephoneSupport: "242060000000",
  telephoneSupportAffiche: "+242 06 000 00 00",
  email: "contact@veldor.example",
  ville: "Brazzaville",
  signataireCertificats: { nom: "Élodie Mabiala", fonction: "Directrice pédagogique VELDOR" },
};
