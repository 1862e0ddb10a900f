// Checks of the guest connect screen, in the order the user meets them.

export const garderChiffres = (valeur: string, maximum = 6): string => valeur.replace(/[^0-9]/g, "").slice(0, maximum);

const estPin = (valeur: string): boolean => /^[0-9]{6}$/.test(valeur);

export function erreurCode(code: string): string {
  return estPin(code) ? "" : "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.";
}

/** Identifier and PIN, checked before anything is asked of the server. */
export function erreurIdentifiants(identifiant: string, pin: string): string {
  if (identifiant.trim() === "") return "Saisissez votre identifiant collaborateur.";
  if (!estPin(pin)) return "Saisissez votre code PIN à 6 chiffres.";
  return "";
}

export interface SaisieAcces {
  aMotDePasse: boolean;
  premierAcces: boolean;
  motDePasse: string;
  pin: string;
  nouveauMotDePasse: string;
  confirmationMotDePasse: string;
  nouveauPin: string;
  confirmationPin: string;
}

/** The password, then on a first access the new personal secrets. */
export function erreurAcces(saisie: SaisieAcces): string {
  if (saisie.aMotDePasse && saisie.motDePasse === "") return "Saisissez votre mot de passe.";
  if (!saisie.premierAcces) return "";
  if ([...saisie.nouveauMotDePasse].length < 6) return "Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.";
  if (saisie.nouveauMotDePasse !== saisie.confirmationMotDePasse) return "La confirmation du nouveau mot de passe ne correspond pas.";
  if (saisie.aMotDePasse && saisie.nouveauMotDePasse === saisie.motDePasse) {
    return "Choisissez un mot de passe différent du mot de passe initial.";
  }
  if (!estPin(saisie.nouveauPin)) return "Votre nouveau PIN personnel doit comporter exactement 6 chiffres.";
  if (saisie.nouveauPin !== saisie.confirmationPin) return "La confirmation du nouveau PIN ne correspond pas.";
  if (saisie.nouveauPin === saisie.pin) return "Choisissez un PIN personnel différent du PIN initial.";
  return "";
}
