// What the set-up assistant holds, its draft in local storage and its final check.
import { ecrireLocal, lireLocal, retirerLocal } from "../socle/preferences/stockageLocal";
import { structureParDefaut, structurePourPays, type Structure } from "../socle/structure";

export type EtapeAssistant = 1 | 2;

export interface SaisieAssistant {
  etape: EtapeAssistant;
  identifiant: string;
  pin: string;
  paysCode: string;
  nomOrganisme: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

type ChampTexte = Exclude<keyof SaisieAssistant, "etape" | "pin">;

export type ResultatAssistant =
  | { valide: true; identifiant: string; pin: string; structure: Structure }
  | { valide: false; erreur: string; champ: "identifiant" | "pin" };

const CLE_BROUILLON = "veldor-assistant-draft-v1";

export const saisieInitiale: Readonly<SaisieAssistant> = {
  etape: 1,
  identifiant: "proprietaire",
  pin: "",
  paysCode: "CG",
  nomOrganisme: "",
  villeSignature: "Brazzaville",
  signataireNom: "",
  signataireFonction: "Le Directeur",
};

const champsTexte: readonly ChampTexte[] = [
  "identifiant",
  "paysCode",
  "nomOrganisme",
  "villeSignature",
  "signataireNom",
  "signataireFonction",
];

/** The typed PIN as the field keeps it: digits only, six at most. */
export function chiffresPin(texte: string): string {
  return texte.replace(/\D/g, "").slice(0, 6);
}

/** The draft over the start values; each field only when it has the right type. The PIN is never in it. */
export function lireBrouillon(): SaisieAssistant {
  const saisie = { ...saisieInitiale };
  let brouillon: unknown;
  try {
    brouillon = JSON.parse(lireLocal(CLE_BROUILLON) ?? "null");
  } catch {
    return saisie;
  }
  if (typeof brouillon !== "object" || brouillon === null) return saisie;
  const lu = brouillon as Record<string, unknown>;
  if (lu.etape === 2) saisie.etape = 2;
  for (const champ of champsTexte) {
    const valeur = lu[champ];
    if (typeof valeur === "string") saisie[champ] = valeur;
  }
  return saisie;
}

export function ecrireBrouillon(saisie: SaisieAssistant): void {
  const { pin: _pinJamaisStocke, ...brouillon } = saisie;
  ecrireLocal(CLE_BROUILLON, JSON.stringify(brouillon));
}

export function effacerBrouillon(): void {
  retirerLocal(CLE_BROUILLON);
}

/** The check of "Créer le compte et démarrer", and the organisation record it produces. */
export function validerAssistant(saisie: SaisieAssistant): ResultatAssistant {
  const identifiant = saisie.identifiant.trim();
  if (identifiant === "") {
    return { valide: false, champ: "identifiant", erreur: "L'identifiant Propriétaire est obligatoire." };
  }
  if (!/^[0-9]{6}$/.test(saisie.pin)) {
    return { valide: false, champ: "pin", erreur: "Le code PIN doit comporter exactement 6 chiffres." };
  }
  const structure: Structure = {
    ...structureParDefaut,
    nomOrganisme: saisie.nomOrganisme.trim() || "Mon Entreprise",
    niveaux: [],
    villeSignature: saisie.villeSignature.trim() || "Brazzaville",
    signataireTitre: "",
    signataireNom: saisie.signataireNom.trim(),
    signataireFonction: saisie.signataireFonction.trim() || "Le Responsable",
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
  return { valide: true, identifiant, pin: saisie.pin, structure: structurePourPays(structure, saisie.paysCode) };
}
