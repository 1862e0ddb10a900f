// Attributes and inline styles through which the layout rules reach the page.
import type { CSSProperties } from "react";
import type { LargeurMobile } from "../catalogue";
import { PADDING_ECRAN } from "./preferencesAlignement";
import type { AgencementChamp, AlignementResolu } from "./types";

export type AttributsChampFormulaire = {
  "data-ratio-pct"?: number;
  "data-profil-largeur"?: string;
  "data-ligne-form"?: number;
  "data-mob-col": LargeurMobile;
  "data-court"?: "1";
  style?: CSSProperties;
};

/**
 * Attributes of one form field element (class `veldor-field`): the wide
 * layout reads its percentage, the phone layout its half or full width.
 */
export function attributsChampFormulaire(
  agencement: AgencementChamp | undefined,
  largeurMobile: LargeurMobile | undefined,
  court = false,
): AttributsChampFormulaire {
  const attributs: AttributsChampFormulaire = { "data-mob-col": largeurMobile ?? "full" };
  if (court) attributs["data-court"] = "1";
  if (!agencement) return attributs;
  return {
    ...attributs,
    "data-ratio-pct": agencement.pourcentage,
    "data-profil-largeur": agencement.profil,
    "data-ligne-form": agencement.ligneIndex,
    style: { "--veldor-ratio": `${agencement.pourcentage}%` } as CSSProperties,
  };
}

/** Inline style of a header or cell of the wide table; figures and centred cells stay on one line. */
export function styleCellule(alignement: AlignementResolu, numerique = false): CSSProperties {
  const style: CSSProperties = {
    textAlign: alignement.h,
    verticalAlign: alignement.v,
    padding: PADDING_ECRAN[alignement.pad],
  };
  if (numerique || alignement.h === "center") style.whiteSpace = "nowrap";
  return style;
}
