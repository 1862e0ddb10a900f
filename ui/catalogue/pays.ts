import type { Pays } from "./types";

const FCFA_CEMAC = { devise: "XAF", deviseAffichee: "FCFA" } as const;
const FCFA_UEMOA = { devise: "XOF", deviseAffichee: "FCFA" } as const;

const republiqueDuCongo: Pays = { nom: "République du Congo", code: "CG", indicatif: "+242", ...FCFA_CEMAC };

/** Countries offered to the owner, in the order of the choice list. */
export const tablePays: readonly Pays[] = [
  { nom: "Cameroun", code: "CM", indicatif: "+237", ...FCFA_CEMAC },
  { nom: "République centrafricaine", code: "CF", indicatif: "+236", ...FCFA_CEMAC },
  republiqueDuCongo,
  { nom: "Gabon", code: "GA", indicatif: "+241", ...FCFA_CEMAC },
  { nom: "Tchad", code: "TD", indicatif: "+235", ...FCFA_CEMAC },
  { nom: "Bénin", code: "BJ", indicatif: "+229", ...FCFA_UEMOA },
  { nom: "Burkina Faso", code: "BF", indicatif: "+226", ...FCFA_UEMOA },
  { nom: "Côte d'Ivoire", code: "CI", indicatif: "+225", ...FCFA_UEMOA },
  { nom: "Mali", code: "ML", indicatif: "+223", ...FCFA_UEMOA },
  { nom: "Niger", code: "NE", indicatif: "+227", ...FCFA_UEMOA },
  { nom: "Sénégal", code: "SN", indicatif: "+221", ...FCFA_UEMOA },
  { nom: "Togo", code: "TG", indicatif: "+228", ...FCFA_UEMOA },
  { nom: "République démocratique du Congo", code: "CD", indicatif: "+243", devise: "CDF", deviseAffichee: "CDF" },
];

/** The row of a country code; an unknown code gives the Republic of the Congo. */
export function paysParCode(code: string): Pays {
  return tablePays.find((pays) => pays.code === code) ?? republiqueDuCongo;
}

/** How a country reads in a choice list: "République du Congo (+242 — FCFA)". */
export function libelleChoixPays(pays: Pays): string {
  return `${pays.nom} (${pays.indicatif} — ${pays.deviseAffichee})`;
}
