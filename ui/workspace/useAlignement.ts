import { useState } from "react";
import type { Fiche } from "../catalogue";
import {
  cibleInitiale,
  lireAlignements,
  porteeDeCible,
  type CibleAlignement,
  type PorteeAlignement,
  type PreferencesAlignement,
} from "../disposition";
import { useStable } from "../socle/useStable";

/** The module's table alignment: stored preferences, alignment mode, its target and scope. */
export function useAlignement(moduleId: string) {
  const [preferences, setPreferences] = useState<PreferencesAlignement>(() => lireAlignements(moduleId));
  const [modeAlignement, setModeAlignement] = useState(false);
  const [cible, setCible] = useState<CibleAlignement | null>(null);
  const [portee, setPortee] = useState<PorteeAlignement>("cellule");

  /** The "Alignement" button; opening without a target takes the first shown record's first column. */
  const basculer = (affichees: readonly Fiche[], colonnes: readonly string[]) => {
    if (!modeAlignement && !cible) {
      const initiale = cibleInitiale(affichees.map((fiche) => fiche.id), colonnes);
      if (initiale) {
        setCible(initiale);
        setPortee("cellule");
      }
    }
    setModeAlignement(!modeAlignement);
  };

  const choisirCible = useStable((nouvelle: CibleAlignement, activer: boolean) => {
    setCible(nouvelle);
    setPortee(porteeDeCible(nouvelle));
    if (activer) setModeAlignement(true);
  });

  return { preferences, setPreferences, modeAlignement, cible, portee, setPortee, basculer, choisirCible };
}
