// The navigation contract of every screen. The shell reads the title and the
// three bar flags of the current screen; the other fields document the
// contract and are carried as data.

export type IdEcran = "accueil" | "module" | "parametres" | "equipe" | "journal" | "formation" | "aide" | "apropos";

export type RoleEcran = "racine" | "module_principal" | "secondaire";
export type PointEntree = "demarrage" | "menu_modules" | "menu_plus" | "bouton_accueil" | "barre_inferieure" | "accueil" | "barre_superieure" | "module";
export type DestinationSortie =
  | "module"
  | "parametres"
  | "equipe"
  | "journal"
  | "formation"
  | "aide"
  | "apropos"
  | "formulaire"
  | "fiche"
  | "apercu_pdf"
  | "accueil"
  | "precedent";
export type Barre = "superieure" | "inferieure" | "contextuelle";

export interface EntreeRegistre {
  ecran: IdEcran;
  role: RoleEcran;
  titreDefaut: string;
  estSecondaire: boolean;
  pointsEntree: readonly PointEntree[];
  destinationsSortie: readonly DestinationSortie[];
  protectionSaisie: boolean;
  barresRequises: readonly Barre[];
  afficherBarreContextuelle: boolean;
  afficherBarreInferieure: boolean;
  afficherBoutonAccueil: boolean;
  comportementRetour: string;
  comportementFermer: string;
}

const RETOUR_SIMPLE = "Dépile l'historique réel";
const FERMER_SIMPLE = "Revient à l'écran précédent";

/** The five secondary screens share everything but their identity, title and ways in and out. */
function secondaire(
  ecran: IdEcran,
  titreDefaut: string,
  pointsEntree: readonly PointEntree[],
  destinationsSortie: readonly DestinationSortie[] = ["precedent", "accueil"],
): EntreeRegistre {
  return {
    ecran,
    role: "secondaire",
    titreDefaut,
    estSecondaire: true,
    pointsEntree,
    destinationsSortie,
    protectionSaisie: false,
    barresRequises: ["superieure", "contextuelle"],
    afficherBarreContextuelle: true,
    afficherBarreInferieure: false,
    afficherBoutonAccueil: true,
    comportementRetour: RETOUR_SIMPLE,
    comportementFermer: FERMER_SIMPLE,
  };
}

export const registreEcrans: Readonly<Record<IdEcran, EntreeRegistre>> = Object.freeze({
  accueil: {
    ecran: "accueil",
    role: "racine",
    titreDefaut: "Tableau de bord",
    estSecondaire: false,
    pointsEntree: ["demarrage", "menu_modules", "menu_plus", "bouton_accueil"],
    destinationsSortie: ["module", "parametres", "equipe", "journal", "formation", "aide", "apropos"],
    protectionSaisie: false,
    barresRequises: ["superieure", "inferieure"],
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: false,
    comportementRetour: "Aucun bouton Retour fictif à la racine",
    comportementFermer: "N/A (racine)",
  },
  module: {
    ecran: "module",
    role: "module_principal",
    titreDefaut: "Module métier",
    estSecondaire: false,
    pointsEntree: ["barre_inferieure", "menu_modules", "menu_plus", "accueil"],
    destinationsSortie: ["formulaire", "fiche", "apercu_pdf", "accueil", "precedent"],
    protectionSaisie: true,
    barresRequises: ["superieure", "inferieure"],
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: true,
    comportementRetour:
      "Dépile l'historique réel ou ferme la sous-vue (formulaire/fiche/PDF) avec conservation du contexte",
    comportementFermer: "Ferme la sous-vue active sans perte silencieuse",
  },
  parametres: {
    ...secondaire("parametres", "Paramètres", ["menu_modules", "menu_plus", "barre_superieure"]),
    comportementRetour: "Dépile l'historique réel sans perte de contexte",
  },
  equipe: secondaire("equipe", "Équipe & Wi-Fi local", ["menu_modules", "menu_plus"]),
  journal: secondaire("journal", "Journal d'audit SHA-256", ["menu_modules", "menu_plus"]),
  formation: secondaire(
    "formation",
    "Formation hors ligne",
    ["menu_modules", "menu_plus", "module"],
    ["precedent", "accueil", "apercu_pdf"],
  ),
  aide: secondaire("aide", "Aide interactive", ["menu_modules", "menu_plus", "accueil"]),
  apropos: secondaire("apropos", "À propos", ["menu_modules", "menu_plus"]),
});
