// The owner's actions on the team screen: invitations, devices and the code check.
import type { Compte } from "../access/comptes";
import { creerInvitation, LIMITE_INVITATIONS, verifierInvitation, type Invitation } from "../access/invitations";
import { ajouterInvitation } from "../access/stockageInvitations";
import { dansTransaction, ecrireValeur } from "../store/base";
import { ajouterAuJournal, journaliser } from "../store/journal";
import { revoquerSessionWifi, type SessionWifi } from "./commandesHote";

export interface ResultatEquipe {
  ok: boolean;
  message: string;
}

/** Newest first, at most 30: the 31st pushes the oldest out. */
export const avecInvitation = (invitations: readonly Invitation[], invitation: Invitation): Invitation[] =>
  [invitation, ...invitations].slice(0, LIMITE_INVITATIONS);

/** A new 15-minute invitation for an existing collaborator; older ones stay valid until they expire. */
export async function nouvelleInvitation(compte: Compte, base: string): Promise<{ invitation: Invitation; message: string }> {
  const invitation = creerInvitation(compte.id, compte.identifiant, compte.nom_complet, compte.telephone_whatsapp ?? "", base);
  await ajouterInvitation(invitation);
  return { invitation, message: `Nouvelle invitation 15 minutes générée pour ${compte.nom_complet} : code ${invitation.code}.` };
}

/** Ends one guest device's session at once. Nothing changes when the host refuses. */
export async function revoquerAppareil(session: SessionWifi, utilisateur: string): Promise<ResultatEquipe> {
  try {
    await revoquerSessionWifi(session.token);
  } catch (erreur) {
    return { ok: false, message: erreur instanceof Error ? erreur.message : String(erreur) };
  }
  const appareil = `${session.identifiant} (${session.device_label})`;
  await journaliser(utilisateur, "REVOCATION_APPAREIL_WIFI", appareil, session.token.slice(0, 10)).catch(() => undefined);
  return { ok: true, message: `Appareil « ${appareil} » déconnecté et révoqué immédiatement.` };
}

export interface ResultatVerificationCode extends ResultatEquipe {
  invitations?: Invitation[];
}

/** The code check of the team screen: a valid code is consumed. */
export async function verifierCodeInvitation(
  code: string,
  invitations: readonly Invitation[],
  maintenant = Date.now(),
): Promise<ResultatVerificationCode> {
  if (!/^[0-9]{6}$/.test(code)) return { ok: false, message: "Saisissez le code d'invitation à 6 chiffres." };
  const invitation = invitations.find((element) => element.code === code);
  if (!invitation) return { ok: false, message: "Aucun code d'invitation correspondant trouvé sur cet appareil maître." };
  const verification = verifierInvitation(invitation, code, maintenant);
  if (!verification.valide) return { ok: false, message: verification.raison || "Code refusé." };
  const consommee: Invitation = { ...invitation, statut: "consommee" };
  const liste = invitations.map((element) => (element === invitation ? consommee : element));
  await dansTransaction(["meta", "journal"], async (transaction) => {
    await ecrireValeur(transaction, "meta", "invitations_equipe", liste);
    await ajouterAuJournal(transaction, invitation.identifiant, "INVITATION_VALIDEE", code, "15min_ok");
  });
  return {
    ok: true,
    invitations: liste,
    message: `Invitation ${code} vérifiée et validée pour ${invitation.nom_complet} (${invitation.identifiant}). Ce collaborateur peut se connecter.`,
  };
}
