// The state and operations that the frame and the hosted screens share.
import { createContext, useContext } from "react";
import type { Compte } from "../access/comptes";
import type { Droits } from "../access/roles";
import type { IdModule } from "../catalogue";
import type { Conflit } from "../store/conflits";
import type { ResultatShell } from "./entreesEcrans";
import type { ActionNavigation, EtatNavigation } from "./navigation/etatNavigation";
import type { IdEcran } from "./navigation/registreEcrans";
import type { Theme } from "./preferences/theme";
import type { NombresFiches, TablesLues } from "./comptage";
import type { Structure } from "./structure";

/** The backup dialog: export, or restore of a chosen file (read only once the phrase is given); `enCours` while it works. */
export interface DialogueSauvegarde {
  mode: "export" | "import";
  fichier: Blob | null;
  enCours: boolean;
}

export interface ContexteShell {
  navigation: EtatNavigation;
  compte: Compte;
  droits: Droits;
  invite: boolean;
  structure: Structure;
  nombres: NombresFiches;
  /** The records the dashboard reads: the owner's store, or on a guest device the owner's tables in memory. */
  tablesAccueil: TablesLues;
  theme: Theme;
  telephone: boolean;
  modeFormation: boolean;
  ouvrirEcran: (ecran: IdEcran, reinitialiser?: boolean) => void;
  /** With a record id, its sheet opens once the module's list is read. */
  ouvrirModule: (moduleId: IdModule, ficheId?: string) => void;
  demanderRetour: () => void;
  fermerSession: () => void;
  basculerTheme: () => void;
  quitterModeFormation: () => void;
  recompter: () => Promise<void>;
  enregistrerStructure: (structure: Structure, message?: string) => Promise<ResultatShell>;
  /** Drawers, dialog and module-screen reports go straight to the navigation state. */
  naviguer: (action: ActionNavigation) => void;
  /** Pending synchronisation conflicts; the conflict dialog shows the first one. */
  conflits: readonly Conflit[];
  /** Adds conflicts at the end of the list (sync package import, guest synchronisation). */
  ajouterConflits: (conflits: readonly Conflit[]) => void;
  /** The team screen's one message, replaced by each of its actions and by conflict resolutions. */
  messageEquipe: string;
  annoncerEquipe: (message: string) => void;
  dialogueSauvegarde: DialogueSauvegarde | null;
  /** Opens, changes or (with null) closes the backup dialog. */
  changerDialogueSauvegarde: (dialogue: DialogueSauvegarde | null) => void;
  /** Every account of the installation, in creation order. */
  comptes: readonly Compte[];
  relireComptes: () => void;
}

export const ContexteShellReact = createContext<ContexteShell | null>(null);

export function useShell(): ContexteShell {
  const contexte = useContext(ContexteShellReact);
  if (!contexte) throw new Error("useShell hors du shell principal");
  return contexte;
}
