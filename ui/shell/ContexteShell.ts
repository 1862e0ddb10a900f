// The state and operations that the frame and the hosted screens share.
import { createContext, useContext } from "react";
import type { Compte } from "../access/comptes";
import type { Droits } from "../access/roles";
import type { IdModule } from "../catalogue";
import type { ResultatShell } from "./entreesEcrans";
import type { ActionNavigation, EtatNavigation } from "./navigation/etatNavigation";
import type { IdEcran } from "./navigation/registreEcrans";
import type { Theme } from "./preferences/theme";
import type { NombresFiches } from "./session/comptage";
import type { Structure } from "./structure";

export interface ContexteShell {
  navigation: EtatNavigation;
  compte: Compte;
  droits: Droits;
  invite: boolean;
  structure: Structure;
  nombres: NombresFiches;
  theme: Theme;
  telephone: boolean;
  modeFormation: boolean;
  ouvrirEcran: (ecran: IdEcran, reinitialiser?: boolean) => void;
  ouvrirModule: (moduleId: IdModule) => void;
  demanderRetour: () => void;
  fermerSession: () => void;
  basculerTheme: () => void;
  quitterModeFormation: () => void;
  recompter: () => Promise<void>;
  enregistrerStructure: (structure: Structure, message?: string) => Promise<ResultatShell>;
  /** Drawers, dialog and module-screen reports go straight to the navigation state. */
  naviguer: (action: ActionNavigation) => void;
}

export const ContexteShellReact = createContext<ContexteShell | null>(null);

export function useShell(): ContexteShell {
  const contexte = useContext(ContexteShellReact);
  if (!contexte) throw new Error("useShell hors du shell principal");
  return contexte;
}
