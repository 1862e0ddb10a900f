// The five-question evaluation of a module, built from its definition, and
// its marking out of 20.
import type { DefinitionModule } from "../catalogue";
import { SEUIL_REUSSITE } from "../documents/titresFormation";

export { SEUIL_REUSSITE };
export const NOMBRE_QUESTIONS = 5;
export const POINTS_PAR_BONNE_REPONSE = 4;

export interface QuestionEvaluation {
  id: string;
  enonce: string;
  options: [string, string, string];
  /** Position of the right option in `options`. */
  bonneReponse: number;
}

/** Answers by question `id`: the position of the chosen option. */
export type ReponsesEvaluation = Readonly<Record<string, number>>;

type ModuleEvalue = Pick<DefinitionModule, "nom" | "objetCentral" | "champs" | "documents">;

function premierChamp(module: ModuleEvalue): string {
  const champ = module.champs.find((c) => c.obligatoire === true) ?? module.champs[0];
  return champ?.libelle ?? "Référence";
}

export function questionsEvaluation(module: ModuleEvalue): QuestionEvaluation[] {
  const { nom } = module;
  return [
    {
      id: "q1",
      enonce: `Quel objet métier principal gère le module « ${nom} » ?`,
      options: [module.objetCentral, "Un compte cloud distant", "Un réglage d'imprimante système"],
      bonneReponse: 0,
    },
    {
      id: "q2",
      enonce: `Lequel de ces champs appartient au formulaire du module « ${nom} » ?`,
      options: ["Clé API distante", premierChamp(module), "Mot de passe serveur"],
      bonneReponse: 1,
    },
    {
      id: "q3",
      enonce: "Quel document officiel ce module permet-il d'éditer ?",
      options: ["Aucun document", module.documents[0]?.nom ?? `Document ${nom} A4`, "Une page web externe"],
      bonneReponse: 1,
    },
    {
      id: "q4",
      enonce: "Où sont enregistrées vos données saisies en mode formation ?",
      options: [
        "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
        "Elles remplacent définitivement les données réelles de l'entreprise",
        "Sur un serveur externe sur Internet",
      ],
      bonneReponse: 0,
    },
    {
      id: "q5",
      enonce: "Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?",
      options: [
        "Attendre une connexion Internet obligatoire",
        "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
        "Supprimer la base locale avant chaque saisie",
      ],
      bonneReponse: 1,
    },
  ];
}

export const MESSAGE_REPONSES_INCOMPLETES =
  "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.";

export type Correction =
  | { complete: false }
  | { complete: true; bonnesReponses: number; score: number; reussie: boolean };

/** Marks the answers; an evaluation with a question left unanswered is not marked. */
export function corrigerEvaluation(questions: readonly QuestionEvaluation[], reponses: ReponsesEvaluation): Correction {
  const repondues = questions.filter((question) => Number.isInteger(reponses[question.id]));
  if (repondues.length < questions.length) return { complete: false };
  const bonnesReponses = questions.filter((question) => reponses[question.id] === question.bonneReponse).length;
  const score = POINTS_PAR_BONNE_REPONSE * bonnesReponses;
  return { complete: true, bonnesReponses, score, reussie: score >= SEUIL_REUSSITE };
}

export function messageCorrection(nomModule: string, correction: Extract<Correction, { complete: true }>): string {
  const { score, bonnesReponses } = correction;
  return correction.reussie
    ? `Évaluation réussie pour « ${nomModule} » : ${score}/20 (${bonnesReponses}/5 bonnes réponses). Certificat officiel débloqué !`
    : `Note obtenue : ${score}/20 (${bonnesReponses}/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.`;
}
