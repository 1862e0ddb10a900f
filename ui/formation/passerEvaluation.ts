// Marks an evaluation and writes the learner's record for the module.
import type { DefinitionModule } from "../catalogue";
import { ecrireEnregistrementFormation, lireEnregistrementsFormation } from "../store/formation";
import { corrigerEvaluation, MESSAGE_REPONSES_INCOMPLETES, messageCorrection, questionsEvaluation, type ReponsesEvaluation } from "./evaluation";
import { progressionApresEvaluation, progressionsDe, type ProgressionModule } from "./progression";

export type ResultatEvaluation =
  | { ok: true; message: string; progression: ProgressionModule }
  | { ok: false; message: string; /** Answers incomplete: the form stays as it is. */ incomplete: boolean };

/**
 * Starts from the record as stored now, so that accounts sharing a full name
 * never lower each other's best mark.
 */
export async function passerEvaluation(
  apprenant: string,
  module: DefinitionModule,
  reponses: ReponsesEvaluation,
  maintenant: Date = new Date(),
): Promise<ResultatEvaluation> {
  const correction = corrigerEvaluation(questionsEvaluation(module), reponses);
  if (!correction.complete) return { ok: false, message: MESSAGE_REPONSES_INCOMPLETES, incomplete: true };
  try {
    const stockee = progressionsDe(apprenant, await lireEnregistrementsFormation())[module.id];
    const progression = progressionApresEvaluation(apprenant, module.id, stockee, correction, maintenant);
    await ecrireEnregistrementFormation(progression);
    return { ok: true, message: messageCorrection(module.nom, correction), progression };
  } catch {
    return {
      ok: false,
      message: "L'évaluation n'a pas pu être enregistrée : la base locale n'a pas répondu. Réessayez.",
      incomplete: false,
    };
  }
}
