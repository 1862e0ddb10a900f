// Light or dark theme, kept for the device and for each account.
import { cleDuCompte, ecrireLocal, lireLocal, type CompteOptionnel } from "./stockageLocal";

export type Theme = "clair" | "sombre";

const CLE_THEME = "veldor-theme";

export function lireTheme(compte?: CompteOptionnel): Theme {
  if (compte) {
    const propre = lireLocal(cleDuCompte(CLE_THEME, compte));
    if (propre === "sombre" || propre === "clair") return propre;
  }
  return lireLocal(CLE_THEME) === "sombre" ? "sombre" : "clair";
}

export function appliquerTheme(theme: Theme, compte?: CompteOptionnel): void {
  globalThis.document?.documentElement.setAttribute("data-theme", theme);
  ecrireLocal(CLE_THEME, theme);
  if (compte) ecrireLocal(cleDuCompte(CLE_THEME, compte), theme);
}
