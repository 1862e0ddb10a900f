// A guest attaching files to the owner's records: each file is checked here,
// kept in this browser until the owner's server has it, then sent with its
// SHA-256; those waiting go again at each synchronisation, after the queued
// record changes (a record made offline must reach the server before its files).
import type { DemandeEnvoiPiece, ResultatEnvoiPiece } from "../../socle/entreesEcrans";
import { empreinteFichier } from "../../store/empreinte";
import { RefusPieceJointe, verifierPieceJointe } from "../../store/piecesJointes";
import { envoyerPiece } from "./apiInvite";
import { garderEnvoi, lireEnvois, retirerEnvoi, type EnvoiPiece } from "./envoisPieces";
import { rafraichirInvite, type ShellInvite } from "./sessionInvite";

const EN_ATTENTE = "Hors ligne : le fichier est gardé sur cet appareil et partira au retour du Wi-Fi.";

async function montrerEnvois(shell: ShellInvite, refus?: string): Promise<void> {
  shell.definirEnvois(await lireEnvois(), refus);
}

export async function envoyerPieceInvite(
  shell: ShellInvite,
  demande: DemandeEnvoiPiece,
  progression: (part: number) => void,
): Promise<ResultatEnvoiPiece> {
  const jeton = shell.jeton();
  if (!jeton) return { ok: false, message: "Session Wi-Fi non active." };
  try {
    await verifierPieceJointe(demande.fichier, demande.nom);
  } catch (erreur) {
    if (erreur instanceof RefusPieceJointe) return { ok: false, message: erreur.message };
    throw erreur;
  }
  const envoi: EnvoiPiece = {
    op_uuid: crypto.randomUUID(),
    table: demande.table,
    id_fiche: demande.ficheId,
    nom: demande.nom,
    sha256: await empreinteFichier(demande.fichier),
    taille: demande.fichier.size,
    contenu: demande.fichier,
    cree_le: new Date().toISOString(),
  };
  // Kept before sending: a closed tab or a cut Wi-Fi loses nothing.
  try {
    await garderEnvoi(envoi);
  } catch {
    return { ok: false, message: "Ce navigateur ne peut garder le fichier (stockage indisponible) : rien n'a été envoyé." };
  }
  await montrerEnvois(shell);
  const reponse = await envoyerPiece(jeton, envoi, progression);
  if (reponse.revoque) {
    shell.deconnecterLocalement(reponse.erreur ?? "");
    return { ok: false, message: reponse.erreur ?? "Session révoquée." };
  }
  if (reponse.horsLigne) {
    shell.definirEnLigne(false);
    return { ok: true, horsLigne: true, message: EN_ATTENTE };
  }
  await retirerEnvoi(envoi.op_uuid);
  await montrerEnvois(shell);
  if (!reponse.ok) return { ok: false, message: reponse.erreur ?? "Fichier refusé par l'appareil maître." };
  await rafraichirInvite(shell);
  return { ok: true, message: `« ${demande.nom} » envoyée à l'appareil maître.` };
}

/** Sends the files waiting on this device, oldest first; the server out of reach stops it. */
export async function rejouerEnvois(shell: ShellInvite): Promise<void> {
  const jeton = shell.jeton();
  if (!jeton) return;
  const envois = await lireEnvois().catch(() => []);
  const refus: string[] = [];
  for (const envoi of envois) {
    const reponse = await envoyerPiece(jeton, envoi);
    if (reponse.revoque) return shell.deconnecterLocalement(reponse.erreur ?? "");
    if (reponse.horsLigne) {
      shell.definirEnLigne(false);
      break;
    }
    await retirerEnvoi(envoi.op_uuid);
    if (!reponse.ok) refus.push(`« ${envoi.nom} » non envoyée : ${reponse.erreur ?? "refusée par l'appareil maître."}`);
  }
  await montrerEnvois(shell, refus.length > 0 ? refus.join(" ") : undefined);
  if (envois.length > 0) await rafraichirInvite(shell);
}
