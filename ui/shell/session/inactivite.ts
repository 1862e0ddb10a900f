// Automatic end of a session: no input for too long, or too long in the
// background. The owner's machine locks after 15 minutes; a guest device
// signs out after 5.

export const INTERVALLE_VERIFICATION_MS = 15000;
export const SEUIL_PROPRIETAIRE_MS = 900000;
export const SEUIL_INVITE_MS = 300000;

export type CauseExpiration = "inactivite" | "arriere-plan";

export const RAISON_DEMARRAGE = "Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.";
export const RAISON_MANUELLE = "Session verrouillée manuellement.";
export const MESSAGE_DECONNEXION_INVITE = "Vous avez été déconnecté de l'équipe.";

const raisons: Record<"proprietaire" | "invite", Record<CauseExpiration, string>> = {
  proprietaire: {
    inactivite: "Verrouillage automatique après 15 minutes d'inactivité.",
    "arriere-plan": "Verrouillage automatique après 15 minutes en arrière-plan.",
  },
  invite: {
    inactivite: "Session Wi-Fi expirée après 5 minutes d'inactivité.",
    "arriere-plan": "Session Wi-Fi fermée après 5 minutes d'inactivité.",
  },
};

/** The text shown on the lock screen (owner) or the connect screen (guest). */
export function raisonExpiration(cause: CauseExpiration, invite: boolean): string {
  return raisons[invite ? "invite" : "proprietaire"][cause];
}

export const seuilInactivite = (invite: boolean): number => (invite ? SEUIL_INVITE_MS : SEUIL_PROPRIETAIRE_MS);

/** The page's visibility, as the browser's document reports it. */
export interface Visibilite extends EventTarget {
  readonly visibilityState: DocumentVisibilityState;
}

export interface OptionsSurveillance {
  seuilMs: number;
  onExpiration: (cause: CauseExpiration) => void;
  maintenant?: () => number;
  /** Where pointer and key presses are heard. */
  fenetre?: EventTarget;
  visibilite?: Visibilite;
}

/**
 * Starts watching and returns the function that stops it. Expiry stops the
 * watch before `onExpiration` runs, so it fires once.
 */
export function surveillerInactivite({
  seuilMs,
  onExpiration,
  maintenant = Date.now,
  fenetre = globalThis.window,
  visibilite = globalThis.document,
}: OptionsSurveillance): () => void {
  let derniereActivite = maintenant();
  let instantMasque: number | null = null;

  const noterActivite = () => {
    derniereActivite = maintenant();
  };
  const expirer = (cause: CauseExpiration) => {
    arreter();
    onExpiration(cause);
  };
  const verifier = () => {
    if (maintenant() - derniereActivite >= seuilMs) expirer("inactivite");
  };
  const changementVisibilite = () => {
    if (visibilite.visibilityState === "hidden") {
      instantMasque = maintenant();
    } else if (instantMasque !== null && maintenant() - instantMasque >= seuilMs) {
      expirer("arriere-plan");
    } else {
      instantMasque = null;
    }
  };

  const minuterie = setInterval(verifier, INTERVALLE_VERIFICATION_MS);
  fenetre.addEventListener("pointerdown", noterActivite, true);
  fenetre.addEventListener("keydown", noterActivite, true);
  visibilite.addEventListener("visibilitychange", changementVisibilite);

  function arreter() {
    clearInterval(minuterie);
    fenetre.removeEventListener("pointerdown", noterActivite, true);
    fenetre.removeEventListener("keydown", noterActivite, true);
    visibilite.removeEventListener("visibilitychange", changementVisibilite);
  }
  return arreter;
}
