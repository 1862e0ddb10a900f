import type { TypeChamp } from "./types";

// Ordinary, no-break and narrow no-break spaces: all three come in through copy and paste.
const ESPACES_SAISIE = /[ \u00A0\u202F]/g;

/** Whole number written with a space between groups of three digits and "-" when negative. */
function grouperMilliers(entier: number): string {
  const chiffres = BigInt(Math.abs(entier)).toString().replace(/\B(?=(\d{3})+(?!\d))/g, " ");
  return entier < 0 ? `-${chiffres}` : chiffres;
}

/** Amount shown in whole units, halves rounded upwards (Math.round), followed by the currency. */
export function formaterMontant(valeur: unknown, devise = "FCFA"): string {
  const nombre = Number(valeur);
  const arrondi = Number.isFinite(nombre) ? Math.round(nombre) : 0;
  return `${grouperMilliers(arrondi)} ${devise}`;
}

const CLES_CALCULEES_MONTANT = /total|reste|valeur|montant|cout|recette/;

export function estChampMontant(cle: string, type: TypeChamp): boolean {
  return type === "montant" || (type === "calcule" && CLES_CALCULEES_MONTANT.test(cle));
}

/** Text of an amount input: as typed while focused, grouped by thousands otherwise. */
export function formaterNombreSaisie(valeur: unknown, brut: boolean): string {
  if (valeur === undefined || valeur === null || valeur === "") return "";
  const texte = String(valeur);
  if (brut) return texte;
  const nettoye = texte.replace(ESPACES_SAISIE, "").replace(",", ".");
  const nombre = nettoye === "" ? Number.NaN : Number(nettoye);
  if (!Number.isFinite(nombre)) return texte;
  return grouperMilliers(Math.trunc(nombre));
}

/** The whole number typed into an amount input, or "" when there is none. */
export function lireNombreSaisi(texte: string): number | "" {
  const chiffres = texte.replace(ESPACES_SAISIE, "").replace(/[^0-9-]/g, "");
  if (chiffres === "" || chiffres === "-") return "";
  const nombre = Number(chiffres);
  return Number.isFinite(nombre) ? nombre : "";
}
