// Starting and stopping sharing, and the base address of invitation links.
import { lienInvitation, type Invitation } from "../access/invitations";
import { journaliser } from "../store/journal";
import type { Structure } from "../socle/structure";
import { arreterServeurWifi, demarrerServeurWifi, etatServeurParDefaut, hoteNatifPresent, type EtatServeur } from "./commandesHote";
import { construireSnapshot } from "./snapshot";

export const MESSAGE_SANS_HOTE =
  "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.";

/** `url_base` while sharing is on, else the page's own origin. */
export function baseInvitation(etat: Pick<EtatServeur, "actif" | "url_base">, origine = globalThis.location?.origin ?? ""): string {
  return etat.actif && etat.url_base !== "" ? etat.url_base : origine;
}

export interface ContexteBascule {
  etat: EtatServeur;
  /** The signed-in account's identifier, author of the journal entry. */
  utilisateur: string;
  structure: Structure;
  invitations: Invitation[];
  invitationCourante: Invitation | null;
}

export interface ResultatBascule {
  etat: EtatServeur;
  invitationCourante: Invitation | null;
  message: string;
}

const texteErreur = (erreur: unknown): string => (erreur instanceof Error ? erreur.message : String(erreur));

export async function basculerServeurWifi(contexte: ContexteBascule): Promise<ResultatBascule> {
  const { etat, invitationCourante } = contexte;
  if (!hoteNatifPresent()) return { etat, invitationCourante, message: MESSAGE_SANS_HOTE };
  const utilisateur = contexte.utilisateur || "proprietaire";
  try {
    if (etat.actif) {
      await arreterServeurWifi();
      await journaliser(utilisateur, "ARRET_WIFI_LOCAL", "serveur_lan", "arrete").catch(() => undefined);
      return {
        etat: { ...etatServeurParDefaut, sessions: [] },
        invitationCourante,
        message: "Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.",
      };
    }
    const nouvel = await demarrerServeurWifi(await construireSnapshot(contexte.structure, contexte.invitations));
    const suivie =
      invitationCourante && nouvel.url_base !== ""
        ? { ...invitationCourante, lien_local: lienInvitation(nouvel.url_base, invitationCourante.code) }
        : invitationCourante;
    await journaliser(utilisateur, "DEMARRAGE_WIFI_LOCAL", nouvel.url_base, "actif").catch(() => undefined);
    return {
      etat: nouvel,
      invitationCourante: suivie,
      message: `Partage Wi-Fi local actif sur ${nouvel.url_base}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
    };
  } catch (erreur) {
    return { etat, invitationCourante, message: `Impossible de basculer le serveur Wi-Fi local : ${texteErreur(erreur)}` };
  }
}

/** A time of the day as the team screen shows it, seconds included. */
export const heureAvecSecondes = (ms: number): string =>
  new Date(ms).toLocaleTimeString("fr-FR", { hour: "2-digit", minute: "2-digit", second: "2-digit" });
