// Field height and label gap of forms, kept per layout (phone or wider) and
// per account, and applied as two style properties of the document root.
import { cleDuCompte, ecrireLocal, lireLocal, type CompteOptionnel } from "./stockageLocal";
import { estAffichageTelephone } from "./telephone";

export interface AffichageFormulaire {
  hauteurChampPx: number;
  espacementLibellePx: number;
  personnaliseParUtilisateur: boolean;
  versionSchema: 2;
}

export const HAUTEUR_CHAMP = { min: 40, max: 56 } as const;
export const ESPACEMENT_LIBELLE = { min: 2, max: 16 } as const;
const CLE_LARGE = "veldor-form-affichage";
const CLE_TELEPHONE = "veldor-form-affichage-android";

interface Disposition {
  cle: string;
  hauteur: number;
  espacement: number;
}

const dispositionCourante = (): Disposition =>
  estAffichageTelephone()
    ? { cle: CLE_TELEPHONE, hauteur: 40, espacement: 2 }
    : { cle: CLE_LARGE, hauteur: 44, espacement: 8 };

const preferences = (hauteur: number, espacement: number, personnalise: boolean): AffichageFormulaire => ({
  hauteurChampPx: hauteur,
  espacementLibellePx: espacement,
  personnaliseParUtilisateur: personnalise,
  versionSchema: 2,
});

export function affichageFormulaireParDefaut(): AffichageFormulaire {
  const { hauteur, espacement } = dispositionCourante();
  return preferences(hauteur, espacement, false);
}

/** A missing, zero or non-numeric value takes the default; others are held in range. */
function borner(valeur: unknown, defaut: number, bornes: { min: number; max: number }): number {
  const nombre = typeof valeur === "number" ? valeur : typeof valeur === "string" ? Number(valeur) : Number.NaN;
  if (!Number.isFinite(nombre) || nombre === 0) return defaut;
  return Math.min(bornes.max, Math.max(bornes.min, nombre));
}

/** The stored JSON of the layout: the account's copy when there is one, else the device's. */
function lireStocke(disposition: Disposition, compte: CompteOptionnel): Record<string, unknown> | null {
  const texte = (compte ? lireLocal(cleDuCompte(disposition.cle, compte)) : null) ?? lireLocal(disposition.cle);
  if (texte === null) return null;
  try {
    const valeur: unknown = JSON.parse(texte);
    return typeof valeur === "object" && valeur !== null ? (valeur as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

function stocker(disposition: Disposition, valeur: AffichageFormulaire, compte: CompteOptionnel): void {
  const texte = JSON.stringify(valeur);
  ecrireLocal(disposition.cle, texte);
  if (compte) ecrireLocal(cleDuCompte(disposition.cle, compte), texte);
}

export function lireAffichageFormulaire(compte?: CompteOptionnel): AffichageFormulaire {
  const disposition = dispositionCourante();
  const stocke = lireStocke(disposition, compte);
  if (!stocke) return affichageFormulaireParDefaut();
  const personnalise = stocke.personnaliseParUtilisateur === true;
  const hauteur = borner(stocke.hauteurChampPx, disposition.hauteur, HAUTEUR_CHAMP);
  const espacement = borner(stocke.espacementLibellePx, disposition.espacement, ESPACEMENT_LIBELLE);
  // Older versions stored the wide defaults for phones too; a phone user who
  // never chose them gets the compact phone values.
  if (disposition.cle === CLE_TELEPHONE && !personnalise && hauteur === 44 && espacement === 8) {
    const compact = preferences(40, 2, false);
    stocker(disposition, compact, compte);
    return compact;
  }
  return preferences(hauteur, espacement, personnalise);
}

export function appliquerAffichageFormulaire(
  valeur: Partial<AffichageFormulaire>,
  compte?: CompteOptionnel,
  personnaliseParUtilisateur?: boolean,
): AffichageFormulaire {
  const disposition = dispositionCourante();
  const personnalise = personnaliseParUtilisateur ?? lireStocke(disposition, compte)?.personnaliseParUtilisateur === true;
  const applique = preferences(
    borner(valeur.hauteurChampPx, disposition.hauteur, HAUTEUR_CHAMP),
    borner(valeur.espacementLibellePx, disposition.espacement, ESPACEMENT_LIBELLE),
    personnalise,
  );
  const style = globalThis.document?.documentElement.style;
  style?.setProperty("--veldor-field-height", `${applique.hauteurChampPx}px`);
  style?.setProperty("--veldor-label-gap", `${applique.espacementLibellePx}px`);
  stocker(disposition, applique, compte);
  return applique;
}
