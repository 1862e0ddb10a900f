export const DELAI_VERROUILLAGE_MS = 900000;
const CLE_SESSION = "veldor-session-uid";

/** True once the window has been hidden, or idle, for 15 minutes or more. */
export function verrouillageDu(instantMasque: number | null | undefined, maintenant: number): boolean {
  return typeof instantMasque === "number" && maintenant - instantMasque >= DELAI_VERROUILLAGE_MS;
}

// Session storage may be missing or refuse access (private mode, policy): act as if empty.
export function lireSessionUid(): string | null {
  try {
    return globalThis.sessionStorage?.getItem(CLE_SESSION) ?? null;
  } catch {
    return null;
  }
}

export function ecrireSessionUid(id: string): void {
  try {
    globalThis.sessionStorage?.setItem(CLE_SESSION, id);
  } catch {
    // Without it the next reload shows the lock screen, which is safe.
  }
}

export function effacerSessionUid(): void {
  try {
    globalThis.sessionStorage?.removeItem(CLE_SESSION);
  } catch {
    // Nothing stored, nothing to remove.
  }
}
