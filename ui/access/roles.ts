export type Role = "proprietaire" | "gestionnaire" | "operateur" | "lecteur";

export interface Droits {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  peutGererEquipe: boolean;
  peutGererParametres: boolean;
  peutVoirAudit: boolean;
}

interface DefinitionRole {
  libelle: string;
  droits: Droits;
}

const roles: Record<Role, DefinitionRole> = {
  proprietaire: {
    libelle: "Propriétaire",
    droits: { peutEcrire: true, peutSupprimer: true, peutGererEquipe: true, peutGererParametres: true, peutVoirAudit: true },
  },
  gestionnaire: {
    libelle: "Gestionnaire",
    droits: { peutEcrire: true, peutSupprimer: true, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: true },
  },
  operateur: {
    libelle: "Opérateur",
    droits: { peutEcrire: true, peutSupprimer: false, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: false },
  },
  lecteur: {
    libelle: "Lecteur",
    droits: { peutEcrire: false, peutSupprimer: false, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: false },
  },
};

export function estRole(role: unknown): role is Role {
  return typeof role === "string" && Object.hasOwn(roles, role);
}

// A role this version does not know gets the rights and label of a reader.
const definition = (role: unknown): DefinitionRole => (estRole(role) ? roles[role] : roles.lecteur);

export function droitsDuRole(role: unknown): Droits {
  return { ...definition(role).droits };
}

export function libelleRole(role: unknown): string {
  return definition(role).libelle;
}
