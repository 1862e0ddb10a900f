import { dansTransaction, ecrireValeur, lireValeur, type TransactionEcriture } from "../store/base";
import { LIMITE_INVITATIONS, type Invitation } from "./invitations";

const CLE_INVITATIONS = "invitations_equipe";

const enListe = (valeur: unknown): Invitation[] => (Array.isArray(valeur) ? (valeur as Invitation[]) : []);

export async function lireInvitations(): Promise<Invitation[]> {
  return enListe(await lireValeur("meta", CLE_INVITATIONS));
}

/** Newest first; the 31st pushes the oldest out. */
export async function ajouterInvitationDans(transaction: TransactionEcriture, invitation: Invitation): Promise<void> {
  const stockees = enListe(await lireValeur("meta", CLE_INVITATIONS, transaction));
  await ecrireValeur(transaction, "meta", CLE_INVITATIONS, [invitation, ...stockees].slice(0, LIMITE_INVITATIONS));
}

export function ajouterInvitation(invitation: Invitation): Promise<void> {
  return dansTransaction(["meta"], (transaction) => ajouterInvitationDans(transaction, invitation));
}
