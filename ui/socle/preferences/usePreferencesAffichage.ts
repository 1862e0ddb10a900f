// Theme, form display and phone layout, kept in step with the current
// account and the viewport.
import { useEffect, useLayoutEffect, useState } from "react";
import { appliquerAffichageFormulaire, lireAffichageFormulaire, type AffichageFormulaire } from "./affichageFormulaire";
import type { CompteOptionnel } from "./stockageLocal";
import { estAffichageTelephone } from "./telephone";
import { appliquerTheme, lireTheme, type Theme } from "./theme";

export interface PreferencesAffichage {
  theme: Theme;
  changerTheme: (theme: Theme) => void;
  affichage: AffichageFormulaire;
  /** A choice made on the settings screen: applied at once and marked as the user's. */
  choisirAffichage: (preferences: AffichageFormulaire) => void;
  telephone: boolean;
}

export function usePreferencesAffichage(compte: CompteOptionnel): PreferencesAffichage {
  const compteId = compte?.id ?? null;
  const [telephone, setTelephone] = useState(estAffichageTelephone);
  const [theme, setTheme] = useState<Theme>(() => lireTheme(compte));
  const [affichage, setAffichage] = useState(() => lireAffichageFormulaire(compte));
  const [lecture, setLecture] = useState({ compteId, telephone });

  // A new account reads its own values first (falling back to the device's);
  // a new layout reads that layout's values. Done during render so the old
  // values are never applied to the new account.
  if (lecture.compteId !== compteId || lecture.telephone !== telephone) {
    if (lecture.compteId !== compteId) setTheme(lireTheme(compte));
    setAffichage(lireAffichageFormulaire(compte));
    setLecture({ compteId, telephone });
  }

  useEffect(() => {
    // The class goes on before React renders again, so what measures the
    // layout in the next commit (title fitting) sees the new layout.
    const evaluer = () => {
      const estTelephone = estAffichageTelephone();
      document.documentElement.classList.toggle("veldor-apk-phone", estTelephone);
      setTelephone(estTelephone);
    };
    window.addEventListener("resize", evaluer);
    window.addEventListener("orientationchange", evaluer);
    // A resize between the first render and this subscription would be missed.
    evaluer();
    return () => {
      window.removeEventListener("resize", evaluer);
      window.removeEventListener("orientationchange", evaluer);
    };
  }, []);

  useLayoutEffect(() => {
    document.documentElement.classList.toggle("veldor-apk-phone", telephone);
  }, [telephone]);

  useEffect(() => {
    appliquerTheme(theme, compteId === null ? null : { id: compteId });
  }, [theme, compteId]);

  useEffect(() => {
    appliquerAffichageFormulaire(affichage, compteId === null ? null : { id: compteId });
  }, [affichage, compteId, telephone]);

  return {
    theme,
    changerTheme: setTheme,
    affichage,
    choisirAffichage: (preferences) => setAffichage(appliquerAffichageFormulaire(preferences, compte, true)),
    telephone,
  };
}
