import type { AlignementHorizontal } from "./types";

const CALCUL_CHIFFRE =
  /(total|reste|valeur|montant|cout|recette|solde|net|brut|prix|part|ecart|arriere|avance|moyenne|note|taux|qte|quantite|nb|nombre)/i;
const CLE_CHIFFRE = /(montant|prix|total|reste|solde|tarif|cout|recette|salaire|frais|ecolage|acompte|versement|qte|quantite|moyenne)/i;
const CLE_IDENTIFIANT = /^(code|ref|reference|numero|num|matricule|immatriculation|prefixe|identifiant|id\b)/i;
const CLE_CENTREE = /date|statut|etat/i;

/** Figures to the right, codes, dates and statuses centred, text to the left. */
export function alignementParDefaut(cle: string, type: string): AlignementHorizontal {
  const typeMinuscule = String(type).toLowerCase();
  if (typeMinuscule === "montant") return "right";
  if (typeMinuscule === "calcule" ? CALCUL_CHIFFRE.test(cle) : CLE_CHIFFRE.test(cle)) return "right";
  if (typeMinuscule === "date" || typeMinuscule === "statut") return "center";
  if (CLE_IDENTIFIANT.test(cle.trim()) || CLE_CENTREE.test(cle)) return "center";
  return "left";
}
