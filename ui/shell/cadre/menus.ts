// The entries of the modules drawer, the side bar and the "Plus" drawer.
// Each menu names the tool screens in its own words; a screen that the role
// or the device may not open is left out.
import { catalogueModules, type DefinitionModule } from "../../catalogue";
import { ecranPermis, type ContexteAcces, type Destination, type EtatNavigation } from "../../socle/navigation/etatNavigation";
import type { IdEcran } from "../../socle/navigation/registreEcrans";

export interface EntreeMenu {
  cle: string;
  libelle: string;
  /** Where space is short (the tablets' narrow side bar), when it differs. */
  libelleCourt?: string;
  icone: string;
  destination: Destination;
}

type EcranOutil = Exclude<IdEcran, "accueil" | "module">;

const ORDRE_OUTILS: readonly EcranOutil[] = ["parametres", "equipe", "journal", "formation", "aide", "apropos"];

const ICONES: Record<EcranOutil | "accueil", string> = {
  accueil: "accueil",
  parametres: "parametres",
  equipe: "equipe",
  journal: "journal",
  formation: "formation",
  aide: "aide",
  apropos: "info",
};

const entreeAccueil = (libelle: string): EntreeMenu => ({
  cle: "accueil",
  libelle,
  icone: ICONES.accueil,
  destination: { ecran: "accueil", reinitialiser: true },
});

export const entreeModule = (module: DefinitionModule, libelle = module.nom): EntreeMenu => ({
  cle: module.id,
  libelle,
  icone: module.icone,
  destination: { ecran: "module", moduleId: module.id },
});

function outils(acces: ContexteAcces, libelles: Partial<Record<EcranOutil, string>>): EntreeMenu[] {
  return ORDRE_OUTILS.flatMap((ecran) => {
    const libelle = libelles[ecran];
    if (libelle === undefined || !ecranPermis(ecran, acces)) return [];
    return [{ cle: ecran, libelle, icone: ICONES[ecran], destination: { ecran } }];
  });
}

export interface SectionMenu {
  titre: string;
  entrees: EntreeMenu[];
}

export function sectionsTiroirModules(acces: ContexteAcces): SectionMenu[] {
  return [
    { titre: "Navigation", entrees: [entreeAccueil("Tableau de bord")] },
    { titre: "Modules métier", entrees: catalogueModules.map((module) => entreeModule(module)) },
    {
      titre: "Administration & Outils",
      entrees: outils(acces, {
        parametres: "Paramètres",
        equipe: "Équipe & Wi-Fi",
        journal: "Journal SHA-256",
        formation: "Formation",
        aide: "Aide interactive",
        apropos: "À propos",
      }),
    },
  ];
}

export function sectionsTiroirPlus(acces: ContexteAcces): SectionMenu[] {
  return [
    { titre: "Autres modules", entrees: catalogueModules.slice(3).map((module) => entreeModule(module)) },
    {
      titre: "Administration & Outils",
      entrees: [
        entreeAccueil("Tableau de bord"),
        ...outils(acces, {
          parametres: "Paramètres",
          equipe: "Équipe & Wi-Fi",
          journal: "Audit SHA-256",
          formation: "Formation",
          aide: "Aide",
          apropos: "À propos",
        }),
      ],
    },
  ];
}

/** The side bar: full module names on wide screens, short ones on tablets. */
export function entreesBarreLaterale(acces: ContexteAcces): EntreeMenu[] {
  return [
    entreeAccueil("Accueil"),
    ...catalogueModules.map((module) => ({ ...entreeModule(module), libelleCourt: module.nomCourt })),
    ...outils(acces, { equipe: "Équipe", journal: "Audit", formation: "Formation", aide: "Aide", apropos: "À propos" }),
  ];
}

/** The bottom bar's first three modules. */
export const modulesBarreInferieure = (): EntreeMenu[] =>
  catalogueModules.slice(0, 3).map((module) => entreeModule(module, module.nomCourt));

export function estActive(entree: EntreeMenu, navigation: Pick<EtatNavigation, "ecran" | "moduleId">): boolean {
  if (entree.destination.ecran !== navigation.ecran) return false;
  return navigation.ecran !== "module" || entree.destination.moduleId === navigation.moduleId;
}
