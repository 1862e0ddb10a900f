// The desktop reminder of deadlines on this device: on unless turned off, and
// the last day it went out, so that a restart the same day sends nothing.
import { ecrireLocal, lireLocal } from "./stockageLocal";

const CLE_ACTIF = "veldor-rappels-bureau";
const CLE_DERNIER_JOUR = "veldor-rappel-envoye-le";

export interface EtatRappel {
  actif: boolean;
  /** "AAAAMMJJ" of the last reminder sent, or null. */
  dernierJour: string | null;
}

export const lireEtatRappel = (): EtatRappel => ({
  actif: lireLocal(CLE_ACTIF) !== "non",
  dernierJour: lireLocal(CLE_DERNIER_JOUR),
});

export const enregistrerRappelActif = (actif: boolean): void => ecrireLocal(CLE_ACTIF, actif ? "oui" : "non");

export const noterRappelEnvoye = (jour: string): void => ecrireLocal(CLE_DERNIER_JOUR, jour);
