// What the owner's start-up reads for sharing: the pending pulled batch is
// written first, then the host's server state and the stored invitations.
import type { Invitation } from "../access/invitations";
import { lireInvitations } from "../access/stockageInvitations";
import { paysParCode } from "../catalogue";
import type { Structure } from "../socle/structure";
import { etatServeurWifi, type EtatServeur } from "./commandesHote";
import { appliquerLotEnAttente } from "./lotTire";

export interface DemarragePartage {
  etatServeur: EtatServeur;
  invitations: Invitation[];
  /** Start value of the collaborator form's WhatsApp number. */
  telephoneDefaut: string;
}

/** The dial code of the organisation's country and one blank. */
export const telephoneParDefaut = (structure: Structure): string => `${paysParCode(structure.paysCode).indicatif} `;

export async function demarrerPartage(): Promise<Omit<DemarragePartage, "telephoneDefaut">> {
  // A failure leaves the batch stored; the first pull cycle tries again.
  await appliquerLotEnAttente().catch(() => null);
  const [etatServeur, invitations] = await Promise.all([etatServeurWifi(), lireInvitations().catch(() => [])]);
  return { etatServeur, invitations };
}
