import { abregerLibelle, DEVISES_ENTRE_PARENTHESES, largeurTexteEm, libelleAvecDevise } from "./libelles";
import type { ChampPresentable, LargeurMobile, PresentationChamp, TypeChamp } from "./types";

const LONGUEUR_AVANT_COUPE = 24;
const LONGUEUR_LABEL_MAX = 22;
const LARGEUR_DEMI_COLONNE_EM = 8.6;
const LONGUEUR_OPTION_DEMI_COLONNE = 20;

const MOTS_DE_LIAISON = new Set(["de", "du", "des", "la", "le", "les", "d'", "l'", "et", "ou", "en", "à", "pour"]);
const MENTIONNE_DEVISE = /\b(?:FCFA|XAF|XOF|CDF|F CFA)\b/i;
const GROUPE_SEULE_DEVISE = new RegExp(String.raw`\s*\(\s*(?:${DEVISES_ENTRE_PARENTHESES})\s*\)`, "gi");
const CLE_MONTANT = /montant|solde|total|part_|reste|arriere|avance|cout|prix/i;
const CLE_PAS_MONTANT = /moyenne|pct|pourcent/i;
const PARENTHESE_SANS_CONSEIL = /^(?:fcfa|xaf|xof|cdf|auto)$/i;

function majusculeInitiale(texte: string): string {
  return texte.charAt(0).toUpperCase() + texte.slice(1);
}

/**
 * Whole words from the left within 22 characters, without a dangling linking
 * word. What is kept always has at least 6 characters, or holds the long word.
 */
function couperAuMot(texte: string): string {
  let pris = "";
  for (const mot of texte.split(/\s+/).filter(Boolean)) {
    const suite = pris ? `${pris} ${mot}` : mot;
    if (suite.length <= LONGUEUR_LABEL_MAX) {
      pris = suite;
      continue;
    }
    // A very short start would say nothing: take the long word after all.
    if (pris.length < 6) pris = suite;
    break;
  }
  const mots = pris.split(" ");
  if (MOTS_DE_LIAISON.has((mots[mots.length - 1] ?? "").toLowerCase())) mots.pop();
  return mots.join(" ");
}

function libelleCourt(libelleBase: string): string {
  let court = abregerLibelle(libelleBase).trim();
  if (court.length > LONGUEUR_AVANT_COUPE) court = court.replace(/\s*[,;:][\s\S]*$/, "");
  court = majusculeInitiale(court);
  if (court.length > LONGUEUR_LABEL_MAX) court = couperAuMot(court);
  return court || libelleBase;
}

function estMontantAffiche(champ: ChampPresentable, mentionneDevise: boolean): boolean {
  if (champ.type === "montant") return true;
  if (champ.type !== "calcule") return false;
  return (mentionneDevise || CLE_MONTANT.test(champ.cle)) && !CLE_PAS_MONTANT.test(champ.cle);
}

const CONSEILS_PAR_TYPE: Partial<Record<TypeChamp, string>> = {
  montant: "Chiffres uniquement (espaces auto)",
  calcule: "Calcul automatique en temps réel",
  select: "Choisir une option",
  statut: "Choisir une option",
  textarea: "Notes facultatives",
};

function conseil(champ: ChampPresentable, parenthese: string, court: string): string {
  if (parenthese && !PARENTHESE_SANS_CONSEIL.test(parenthese)) return majusculeInitiale(parenthese);
  return CONSEILS_PAR_TYPE[champ.type] ?? `Renseigner : ${court.toLowerCase()}`;
}

function indication(champ: ChampPresentable, court: string): string {
  if (champ.type === "montant") return "Ex. 25 000";
  if (champ.type === "textarea") return "Précisions ou notes (facultatif)";
  return `Saisir ${court.toLowerCase()}`;
}

function partageUneLigne(champ: ChampPresentable, largeurEm: number): boolean {
  if (largeurEm > LARGEUR_DEMI_COLONNE_EM) return false;
  switch (champ.type) {
    case "date":
    case "montant":
    case "calcule":
    case "statut":
      return true;
    case "select":
      return (champ.options ?? []).every((option) => option.length <= LONGUEUR_OPTION_DEMI_COLONNE);
    case "texte":
      return champ.court === true;
    default:
      return false;
  }
}

/** Label, help texts and width of a field, derived from its definition. */
export function presentationChamp(champ: ChampPresentable, devise = "FCFA"): PresentationChamp {
  const labelComplet = champ.libelle?.trim() || champ.cle;
  const parenthese = /\(([^)]*)\)/.exec(labelComplet)?.[1]?.trim() ?? "";
  const mentionneDevise = MENTIONNE_DEVISE.test(labelComplet);
  const libelleBase = labelComplet.replace(GROUPE_SEULE_DEVISE, "").trim();
  const court = libelleCourt(libelleBase);
  const label = libelleAvecDevise(court, estMontantAffiche(champ, mentionneDevise), devise);
  const largeurEmEstimee = largeurTexteEm(champ.obligatoire ? `${label} *` : label);
  const hint = conseil(champ, parenthese, court);
  return {
    label,
    labelComplet,
    placeholder: indication(champ, court),
    hint,
    tooltip: `${labelComplet} — ${hint}`,
    largeurEmEstimee,
    compatibleDemiColonne: partageUneLigne(champ, largeurEmEstimee),
  };
}

/** Phone layout of a form: two compatible fields in a row share it, any other takes it whole. */
export function colonnesMobiles(
  champs: readonly ChampPresentable[],
  devise = "FCFA",
): Record<string, LargeurMobile> {
  const largeurs: Record<string, LargeurMobile> = {};
  let enAttente: string | null = null;
  for (const champ of champs) {
    if (presentationChamp(champ, devise).compatibleDemiColonne) {
      if (enAttente === null) {
        enAttente = champ.cle;
      } else {
        largeurs[enAttente] = "half";
        largeurs[champ.cle] = "half";
        enAttente = null;
      }
    } else {
      if (enAttente !== null) largeurs[enAttente] = "full";
      enAttente = null;
      largeurs[champ.cle] = "full";
    }
  }
  if (enAttente !== null) largeurs[enAttente] = "full";
  return largeurs;
}
