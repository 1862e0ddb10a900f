// What the shell hands to each screen it hosts. Screens are written against
// these types; the shell builds them from its state.
import type { Compte } from "../access/comptes";
import type { DefinitionModule, Fiche, IdModule, TableModule } from "../catalogue";
import type { EntreeJournal } from "../store/journal";
import type { AffichageFormulaire } from "./preferences/affichageFormulaire";
import type { Structure } from "./structure";

/** Raised on the window once guests' changes pulled by the owner are in the store: open lists read them again. */
export const EVENEMENT_DONNEES_TIREES = "veldor-donnees-tirees";

/** Answer of an operation a screen asks the shell to run. */
export type ResultatShell = { ok: true; message: string } | { ok: false; message: string };

/** Views of the module screen; `liste` is the one with the bottom bar. */
export type VueModule = "liste" | "formulaire" | "fiche" | "apercu_pdf" | (string & {});

/** Guest device: the owner's tables held in memory, one list per module table. */
export type TablesInvite = Record<TableModule, Fiche[]>;

/** One guest change as the module screen describes it. */
export interface DemandeMutationInvite {
  type: "upsert" | "delete";
  table: TableModule;
  record?: Fiche;
  id?: string;
  base_version?: number;
}

export interface ResultatMutationInvite {
  ok: boolean;
  message?: string;
  erreur?: string;
  horsLigne?: boolean;
  conflit?: boolean;
  record?: Fiche;
}

/** A file attached to one of the owner's records, as a guest device knows it: name and size, never the bytes. */
export interface PieceInvite {
  id: string;
  table: string;
  id_fiche: string;
  nom_fichier: string;
  taille: number;
  ajoute_le: string;
  ajoute_par: string;
  /** Still on this device, waiting for the owner's server. */
  enAttente?: boolean;
}

/** A file a guest attaches to a record. */
export interface DemandeEnvoiPiece {
  table: TableModule;
  ficheId: string;
  fichier: Blob;
  nom: string;
}

export interface ResultatEnvoiPiece {
  ok: boolean;
  horsLigne?: boolean;
  message: string;
}

export interface EntreesEcranModule {
  config: DefinitionModule;
  /** The account's `identifiant`. */
  utilisateur: string;
  role: string;
  devise: string;
  structure: Structure;
  modeFormation: boolean;
  /** Id of a record whose sheet opens as soon as the list is read. */
  ficheInitiale?: string;
  tablesExternes?: TablesInvite;
  onMutationExterne?: (demande: DemandeMutationInvite) => Promise<ResultatMutationInvite>;
  /** A guest device's view of the attached files, and how it sends one (`progression` from 0 to 1). */
  piecesExternes?: readonly PieceInvite[];
  refusEnvoiExterne?: string;
  onEnvoiPiece?: (demande: DemandeEnvoiPiece, progression: (part: number) => void) => Promise<ResultatEnvoiPiece>;
  onDirtyChange: (nonEnregistre: boolean) => void;
  onVueChange: (vue: VueModule) => void;
  onEntrainerFormulaire: (moduleId: IdModule) => void;
  onDonneesModifiees: () => void;
}

export interface EntreesEcranVerrouillage {
  comptes: Compte[];
  raisonVerrouillage: string;
  onConnecte: (compte: Compte) => void;
}

export interface EntreesAssistantInitialisation {
  /**
   * Creates the owner's account and the settings. The assistant shows the
   * message of a refusal (`ok` false) and stays open.
   */
  onTerminer: (identifiant: string, pin: string, structure: Structure) => Promise<ResultatShell>;
}

/** The sign-in answer of the owner's LAN server, as the guest connect screen passes it on. */
export interface ConnexionWifi {
  ok: boolean;
  token?: string;
  compte?: Compte;
  structure?: unknown;
  erreur?: string;
}

export interface EntreesEcranRejoindreEquipe {
  structureNom: string;
  inviteParam: string;
  messageInitial: string;
  onConnecteWifi: (resultat: ConnexionWifi) => void;
}

export interface EntreesEcranFormation {
  modules: readonly DefinitionModule[];
  /** The account's `nom_complet`. */
  apprenant: string;
  onDemarrerPratique: (moduleId: IdModule) => void;
}

export interface EntreesEcranAide {
  modules: readonly DefinitionModule[];
  onOuvrirModule: (moduleId: IdModule) => void;
  onOuvrirFormation: () => void;
}

export interface EntreesEcranJournal {
  /** The 80 most recent entries, newest first, read when the screen opened. */
  entrees: EntreeJournal[];
}

export interface EntreesEcranParametres {
  structure: Structure;
  /** Each edit changes the shell's record at once; nothing is stored. */
  onStructureChange: (structure: Structure) => void;
  /** Stores the record; the default message is "Identité et préférences documentaires enregistrées.". */
  enregistrerStructure: (structure: Structure, message?: string) => Promise<ResultatShell>;
  /** The signed-in account: author of journal entries, owner of the per-account preferences. */
  compte: Compte;
  /** True while the phone layout holds (labels read "dp" there). */
  telephone: boolean;
  affichageFormulaire: AffichageFormulaire;
  /** Applies and stores the preferences for the account (marked as chosen by the user). */
  onAffichageFormulaireChange: (preferences: AffichageFormulaire) => void;
  recompter: () => Promise<void>;
}

/** The about screen takes nothing. */
export type EntreesEcranAPropos = Record<string, never>;
