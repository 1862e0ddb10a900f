// The checks of the lock screen: which accounts it offers, what the PIN
// status line says, and whether an attempt unlocks.
import type { Compte } from "../../access/comptes";
import { hacherSecret } from "../../access/hachage";

export const LONGUEUR_PIN = 6;

/** Digits only, at most six: what the PIN field keeps of a keystroke or a paste. */
export const garderChiffresPin = (saisie: string): string => saisie.replace(/\D/g, "").slice(0, LONGUEUR_PIN);

export function texteStatutPin(chiffres: number, verification: boolean): string {
  if (verification) return "Vérification sécurisée…";
  if (chiffres <= 0) return "Saisissez vos 6 chiffres";
  if (chiffres < LONGUEUR_PIN) return `${chiffres} / 6 chiffres saisis`;
  return "PIN complet — prêt à déverrouiller";
}

export const comptesActifs = (comptes: readonly Compte[]): Compte[] => comptes.filter((compte) => compte.actif === true);

/** The identifier shown first: the first active account's, else the first account's. */
export function identifiantInitial(comptes: readonly Compte[]): string {
  return (comptesActifs(comptes)[0] ?? comptes[0])?.identifiant ?? "";
}

export type ResultatDeverrouillage =
  | { ok: true; compte: Compte }
  | { ok: false; message: string; viderPin: boolean };

const refus = (message: string, viderPin = false): ResultatDeverrouillage => ({ ok: false, message, viderPin });

/**
 * Any account, owner or team member, unlocks with its own PIN. The
 * identifier is compared without regard to case; each attempt costs one
 * full derivation.
 */
export async function verifierDeverrouillage(
  comptes: readonly Compte[],
  identifiantSaisi: string,
  pin: string,
  hacher: (secret: string, selHex: string) => Promise<string> = hacherSecret,
): Promise<ResultatDeverrouillage> {
  const identifiant = identifiantSaisi.trim().toLowerCase();
  if (identifiant === "") return refus("Sélectionnez ou saisissez votre identifiant.");
  if (!/^\d{6}$/.test(pin)) return refus("Saisissez votre code PIN personnel à 6 chiffres.");
  const compte = comptes.find((candidat) => String(candidat.identifiant).trim().toLowerCase() === identifiant);
  if (!compte) return refus("Identifiant introuvable sur cet appareil.");
  if (compte.actif !== true) return refus("Ce compte a été révoqué par le Propriétaire.");
  if ((await hacher(pin, compte.sel_hex)) !== compte.pin_hash_hex) return refus("Code PIN incorrect. Veuillez réessayer.", true);
  return { ok: true, compte };
}
