import type { DefinitionModule, TypeChamp, ValeursFiche } from "../catalogue";
import { libelleCourtColonne } from "./libelles";
import type { ColonneMobile } from "./types";

const CLE_MONTANT_MOBILE = /montant|solde|total|verse|attendu|arriere|avance|cout|prix|part_/i;
const CLE_PAS_MONTANT_MOBILE = /moyenne|pct/i;

function estMontantMobile(cle: string, type: TypeChamp): boolean {
  if (type === "montant") return true;
  return type === "calcule" && CLE_MONTANT_MOBILE.test(cle) && !CLE_PAS_MONTANT_MOBILE.test(cle);
}

/** The phone's few columns: the first one, then room for an amount and the status at the end. */
export function colonnesListeMobile(module: Pick<DefinitionModule, "champs" | "colonnes">, n: number): ColonneMobile[] {
  const champ = (cle: string) => module.champs.find((candidat) => candidat.cle === cle);
  const typeDe = (cle: string): TypeChamp => champ(cle)?.type ?? "texte";
  const candidats = module.colonnes.length > 0 ? module.colonnes : module.champs.slice(0, n).map((c) => c.cle);
  const premier = candidats[0];
  if (premier === undefined || n < 1) return [];

  const cleStatut = candidats.find((cle) => typeDe(cle) === "statut");
  const cleMontant = candidats.slice(1).find((cle) => estMontantMobile(cle, typeDe(cle)));
  const place = cleStatut === undefined ? n : n - 1;

  const prises = [premier];
  for (const cle of candidats) {
    if (prises.length >= place) break;
    if (cle !== cleStatut && cle !== cleMontant && !prises.includes(cle)) prises.push(cle);
  }
  if (cleMontant !== undefined && !prises.includes(cleMontant)) {
    if (prises.length < place || prises.length < 2) prises.push(cleMontant);
    else prises[prises.length - 1] = cleMontant;
  }
  if (cleStatut !== undefined && !prises.includes(cleStatut)) prises.push(cleStatut);

  return prises.slice(0, n).map((cle) => {
    const type = typeDe(cle);
    const estMontant = estMontantMobile(cle, type);
    return {
      cle,
      libelleCourt: libelleCourtColonne(champ(cle), cle),
      type,
      align: estMontant ? "right" : type === "statut" || type === "date" ? "center" : "left",
      estMontant,
    };
  });
}

/** Sum of each amount column, to two decimals; null when there is nothing to total. */
export function totauxListeMobile(
  fiches: readonly ValeursFiche[],
  colonnes: readonly ColonneMobile[],
): Record<string, number> | null {
  const montants = colonnes.filter((colonne) => colonne.estMontant);
  if (fiches.length === 0 || montants.length === 0) return null;
  const totaux: Record<string, number> = {};
  for (const { cle } of montants) {
    let somme = 0;
    for (const fiche of fiches) {
      const nombre = fiche[cle] === undefined ? 0 : Number(fiche[cle]);
      if (Number.isFinite(nombre)) somme += nombre;
    }
    totaux[cle] = Math.round(somme * 100) / 100;
  }
  return totaux;
}
