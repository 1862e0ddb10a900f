// Which of the shell's faces the page shows, evaluated on every change.

export type Face = "chargement" | "connexionInvite" | "assistant" | "verrouillage" | "principal";

export interface SituationFace {
  charge: boolean;
  invite: boolean;
  compteCourant: boolean;
  nombreComptes: number;
  verrouille: boolean;
}

export function choisirFace({ charge, invite, compteCourant, nombreComptes, verrouille }: SituationFace): Face {
  if (!charge) return "chargement";
  if (invite) return compteCourant ? "principal" : "connexionInvite";
  if (nombreComptes === 0) return "assistant";
  if (verrouille || !compteCourant) return "verrouillage";
  return "principal";
}
