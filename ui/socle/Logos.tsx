import type { Ref } from "react";
import { LOGO_APPLICATION, LOGO_EDITEUR, NOM_APPLICATION } from "./identite";

export function LogoApplication({ taille = 32 }: { taille?: number }) {
  return <img src={LOGO_APPLICATION} alt="" width={taille} height={taille} className="veldor-logo" />;
}

/** The publisher's logo, shown on wide screens only. */
export function LogoEditeur({ taille = 32 }: { taille?: number }) {
  return <img src={LOGO_EDITEUR} alt="" width={taille} height={taille} className="veldor-logo veldor-desktop-only" />;
}

export const TitreApplication = ({ reference }: { reference?: Ref<HTMLSpanElement> }) => (
  <span ref={reference} className="veldor-entete-titre">
    {NOM_APPLICATION}
  </span>
);
