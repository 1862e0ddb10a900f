// Local storage may be missing, full or refused (private mode, policy). Every
// access goes through here and falls back to "nothing stored".

export function lireLocal(cle: string): string | null {
  try {
    return globalThis.localStorage?.getItem(cle) ?? null;
  } catch {
    return null;
  }
}

export function ecrireLocal(cle: string, valeur: string): void {
  try {
    globalThis.localStorage?.setItem(cle, valeur);
  } catch {
    // The preference lasts for this page only.
  }
}

export function retirerLocal(cle: string): void {
  try {
    globalThis.localStorage?.removeItem(cle);
  } catch {
    // Nothing stored, nothing to remove.
  }
}

/** The per-account copy of a device preference: the key, a hyphen and the account id. */
export const cleDuCompte = (cle: string, compte: { id: string }): string => `${cle}-${compte.id}`;

/** Preferences with a per-account copy take the account, or nothing for the device only. */
export type CompteOptionnel = { id: string } | null | undefined;
