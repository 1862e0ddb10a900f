// Where the user is: current screen and module, history, drawers, the module
// screen's unsaved flag and the navigation parked behind the unsaved-changes
// dialog. Pure transitions, driven by the shell through a reducer.
import type { Droits } from "../../access/roles";
import type { IdModule } from "../../catalogue";
import type { VueModule } from "../entreesEcrans";
import { depilerNavigation, empilerNavigation, type EntreeNavigation } from "./historique";
import type { IdEcran } from "./registreEcrans";

/** A navigation action: a screen (the module screen with its module), optionally emptying the history. */
export interface Destination {
  ecran: IdEcran;
  moduleId?: IdModule;
  /** Module screen only: a record whose sheet opens on arrival. */
  ficheId?: string;
  reinitialiser?: boolean;
}

export interface EtatNavigation {
  ecran: IdEcran;
  moduleId: IdModule;
  historique: EntreeNavigation[];
  vueModule: VueModule;
  /** The record whose sheet the module screen opens on arrival, if any. */
  ficheAOuvrir?: string;
  nonEnregistre: boolean;
  enAttente: Destination | null;
  tiroirModulesOuvert: boolean;
  tiroirPlusOuvert: boolean;
  /** Counts arrivals, so the shell can refresh what a screen shows even when the screen stays the same. */
  arrivees: number;
}

export interface ContexteAcces {
  droits: Droits;
  invite: boolean;
}

export type ActionNavigation =
  | { type: "ouvrir"; destination: Destination; acces: ContexteAcces }
  | { type: "continuerSaisie" }
  | { type: "quitterSansEnregistrer" }
  | { type: "reculer" }
  | { type: "deverrouiller" }
  | { type: "basculerTiroirModules" }
  | { type: "basculerTiroirPlus" }
  | { type: "fermerTiroirs" }
  | { type: "nonEnregistre"; valeur: boolean }
  | { type: "vueModule"; vue: VueModule }
  | { type: "selectionnerModule"; moduleId: IdModule };

export function etatNavigationInitial(premierModule: IdModule): EtatNavigation {
  return {
    ecran: "accueil",
    moduleId: premierModule,
    historique: [],
    vueModule: "liste",
    nonEnregistre: false,
    enAttente: null,
    tiroirModulesOuvert: false,
    tiroirPlusOuvert: false,
    arrivees: 0,
  };
}

export function entreeCourante(etat: Pick<EtatNavigation, "ecran" | "moduleId">): EntreeNavigation {
  return etat.ecran === "module" ? { ecran: "module", moduleId: etat.moduleId } : { ecran: etat.ecran };
}

/** The team, journal and settings screens need their right, and exist only on the owner's device. */
export function ecranPermis(ecran: IdEcran, { droits, invite }: ContexteAcces): boolean {
  switch (ecran) {
    case "equipe":
      return !invite && droits.peutGererEquipe;
    case "journal":
      return !invite && droits.peutVoirAudit;
    case "parametres":
      return !invite && droits.peutGererParametres;
    default:
      return true;
  }
}

const sansTiroirs = { tiroirModulesOuvert: false, tiroirPlusOuvert: false } as const;

function arriver(etat: EtatNavigation, destination: Destination): EtatNavigation {
  const moduleId = destination.ecran === "module" ? (destination.moduleId ?? etat.moduleId) : etat.moduleId;
  const vers = entreeCourante({ ecran: destination.ecran, moduleId });
  const historique =
    destination.reinitialiser || destination.ecran === "accueil"
      ? []
      : empilerNavigation(etat.historique, entreeCourante(etat), vers);
  return {
    ...etat,
    ...sansTiroirs,
    ecran: destination.ecran,
    moduleId,
    historique,
    vueModule: "liste",
    ficheAOuvrir: destination.ecran === "module" ? destination.ficheId : undefined,
    nonEnregistre: false,
    enAttente: null,
    arrivees: etat.arrivees + 1,
  };
}

function reculer(etat: EtatNavigation): EtatNavigation {
  const { precedent, nouvellePile } = depilerNavigation(etat.historique, entreeCourante(etat));
  if (!precedent) return etat;
  return {
    ...etat,
    ...sansTiroirs,
    ecran: precedent.ecran,
    moduleId: precedent.moduleId ?? etat.moduleId,
    historique: nouvellePile,
    vueModule: "liste",
    ficheAOuvrir: undefined,
    nonEnregistre: false,
    arrivees: etat.arrivees + 1,
  };
}

export function naviguer(etat: EtatNavigation, action: ActionNavigation): EtatNavigation {
  switch (action.type) {
    case "ouvrir":
      if (!ecranPermis(action.destination.ecran, action.acces)) return etat;
      // Unsaved changes in a module form: park the navigation behind the dialog.
      if (etat.ecran === "module" && etat.nonEnregistre) return { ...etat, ...sansTiroirs, enAttente: action.destination };
      return arriver(etat, action.destination);
    case "continuerSaisie":
      return etat.enAttente ? { ...etat, enAttente: null } : etat;
    case "quitterSansEnregistrer":
      return etat.enAttente ? arriver({ ...etat, nonEnregistre: false }, etat.enAttente) : etat;
    case "reculer":
      return reculer(etat);
    case "deverrouiller":
      // Unlocking shows the dashboard; the history stays as it was.
      return {
        ...etat,
        ...sansTiroirs,
        ecran: "accueil",
        vueModule: "liste",
        nonEnregistre: false,
        enAttente: null,
        arrivees: etat.arrivees + 1,
      };
    case "basculerTiroirModules":
      return { ...etat, tiroirModulesOuvert: !etat.tiroirModulesOuvert, tiroirPlusOuvert: false };
    case "basculerTiroirPlus":
      return { ...etat, tiroirPlusOuvert: !etat.tiroirPlusOuvert, tiroirModulesOuvert: false };
    case "fermerTiroirs":
      return etat.tiroirModulesOuvert || etat.tiroirPlusOuvert ? { ...etat, ...sansTiroirs } : etat;
    case "nonEnregistre":
      return etat.nonEnregistre === action.valeur ? etat : { ...etat, nonEnregistre: action.valeur };
    case "vueModule":
      return etat.vueModule === action.vue ? etat : { ...etat, vueModule: action.vue };
    case "selectionnerModule":
      return etat.moduleId === action.moduleId ? etat : { ...etat, moduleId: action.moduleId };
  }
}

/** What a back request does first; the last case asks the module screen, then pops the history. */
export type CasRetour = "calendrier" | "dialogueModifications" | "sauvegarde" | "conflits" | "tiroirs" | "module";

export function casRetour(situation: {
  calendrierOuvert: boolean;
  dialogueModificationsOuvert: boolean;
  dialogueSauvegardeOuvert: boolean;
  conflitsEnAttente: boolean;
  tiroirOuvert: boolean;
}): CasRetour {
  if (situation.calendrierOuvert) return "calendrier";
  if (situation.dialogueModificationsOuvert) return "dialogueModifications";
  if (situation.dialogueSauvegardeOuvert) return "sauvegarde";
  if (situation.conflitsEnAttente) return "conflits";
  if (situation.tiroirOuvert) return "tiroirs";
  return "module";
}
