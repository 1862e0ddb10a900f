// Where each status stands in the life of a record: still to do, under way,
// done or refused; and which statuses mean "sent, waiting for an answer", the
// ones worth a follow-up when nothing moves.
import type { IdModule } from "./types";

export type EtapeStatut = "aFaire" | "enCours" | "termine" | "refuse";

export const ORDRE_ETAPES: readonly EtapeStatut[] = ["aFaire", "enCours", "termine", "refuse"];

export const LIBELLES_ETAPES: Readonly<Record<EtapeStatut, string>> = {
  aFaire: "À faire",
  enCours: "En cours",
  termine: "Terminé",
  refuse: "Refusé",
};

/** The stage of every status option, module by module. */
export const etapesDesStatuts: Readonly<Record<IdModule, Readonly<Record<string, EtapeStatut>>>> = {
  module1: {
    "Soumis EEF": "enCours",
    Accepté: "termine",
    "Choix définitif": "termine",
    "En attente": "enCours",
    "Liste d'attente": "enCours",
    Refusé: "refuse",
  },
  module2: {
    "Validé sur EEF": "termine",
    "Numérisé prêt": "enCours",
    "En cours": "enCours",
    "Manquant urgent": "aFaire",
  },
  module3: {
    "Réussi / Validé": "termine",
    Convoqué: "enCours",
    "À préparer": "aFaire",
    Passé: "enCours",
  },
  module4: {
    "Validé / Obtenu": "termine",
    "Dossier prêt": "enCours",
    "En traitement": "enCours",
    Prioritaire: "aFaire",
  },
  module5: {
    Payé: "termine",
    Encaissé: "termine",
    "Bloqué AVI": "enCours",
    Prévu: "aFaire",
  },
};

/** "Annulée" comes from elsewhere and closes a record as a refusal would. */
const STATUT_ANNULE = "Annulée";

/** The stage of a record's status; an empty or unknown status is still to do. */
export function etapeDuStatut(moduleId: IdModule, statut: unknown): EtapeStatut {
  const texte = typeof statut === "string" ? statut.trim() : "";
  if (texte === STATUT_ANNULE) return "refuse";
  return etapesDesStatuts[moduleId][texte] ?? "aFaire";
}

/**
 * Statuses that mean the record went out and its answer is awaited: a vœu
 * submitted or on hold, a test taken whose result is due, a visa or housing
 * file being processed. Pieces and budget lines wait for nobody.
 */
export const statutsEnAttente: Readonly<Partial<Record<IdModule, readonly string[]>>> = {
  module1: ["Soumis EEF", "En attente", "Liste d'attente"],
  module3: ["Passé"],
  module4: ["En traitement"],
};

/** Days without any change after which a waiting record is due for a follow-up. */
export const DELAI_RELANCE_DEFAUT = 21;

/** Field a record gets when its follow-up is noted: the day, "JJ/MM/AAAA". Not a form field. */
export const CHAMP_RELANCE = { cle: "relance_le", libelle: "Relancé le" } as const;
