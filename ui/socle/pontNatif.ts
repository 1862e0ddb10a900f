// The host's command bridge. The host puts the same object under two global
// names; the first one that offers `invoke` wins. In a guest's browser
// neither exists and callers take their own way out.

export interface PontNatif {
  invoke(commande: string, args: Record<string, unknown>): Promise<unknown>;
}

const NOMS_GLOBAUX = ["__VELDOR_HOTE__", "veldorPont"] as const;

export function pontNatif(): PontNatif | null {
  const global = globalThis as Record<string, unknown>;
  for (const nom of NOMS_GLOBAUX) {
    const candidat = global[nom];
    if (typeof candidat === "object" && candidat !== null && typeof (candidat as PontNatif).invoke === "function") {
      return candidat as PontNatif;
    }
  }
  return null;
}

export const pontPresent = (): boolean => pontNatif() !== null;

/** The host rejects with plain French text; callers always get an Error carrying it. */
function enErreur(raison: unknown): Error {
  if (raison instanceof Error) return raison;
  const texte = typeof raison === "string" ? raison : String((raison as { message?: unknown })?.message ?? raison);
  return new Error(texte);
}

/**
 * Runs a native command. Rejects with an Error whose message is the host's
 * French text, or says that the bridge is absent.
 */
export async function invoquer<T = unknown>(commande: string, args: Record<string, unknown> = {}): Promise<T> {
  const pont = pontNatif();
  if (!pont) throw new Error("Fonction disponible uniquement dans l'application de bureau.");
  try {
    return (await pont.invoke(commande, args)) as T;
  } catch (raison) {
    throw enErreur(raison);
  }
}
