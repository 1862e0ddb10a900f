// The five questions of a module's evaluation, one framed group each.
import { useEffect, useRef, type FormEvent } from "react";
import type { DefinitionModule } from "../catalogue";
import { NOMBRE_QUESTIONS, type QuestionEvaluation, type ReponsesEvaluation } from "./evaluation";

interface ProprietesFormulaireEvaluation {
  module: DefinitionModule;
  questions: readonly QuestionEvaluation[];
  reponses: ReponsesEvaluation;
  enCours: boolean;
  onRepondre: (questionId: string, option: number) => void;
  onAnnuler: () => void;
  onValider: () => void;
}

export function FormulaireEvaluation(props: ProprietesFormulaireEvaluation) {
  const { module, questions, reponses } = props;
  const refFormulaire = useRef<HTMLFormElement>(null);

  useEffect(() => {
    refFormulaire.current?.scrollIntoView?.({ block: "start" });
  }, [module.id]);

  function valider(evenement: FormEvent) {
    evenement.preventDefault();
    props.onValider();
  }

  return (
    <form
      ref={refFormulaire}
      className="veldor-panneau veldor-formation-evaluation"
      aria-labelledby="veldor-formation-evaluation-titre"
      onSubmit={valider}
    >
      <h2 id="veldor-formation-evaluation-titre" className="veldor-panneau-titre" data-titre-vue="">
        Évaluation vérifiée — {module.nom} (notée sur 20)
      </h2>
      {questions.map((question, rang) => (
        <fieldset key={question.id} className="veldor-formation-question">
          <legend>
            Question {rang + 1}/{NOMBRE_QUESTIONS} — {question.enonce}
          </legend>
          {question.options.map((option, position) => (
            <label key={position} className="veldor-case veldor-formation-option">
              <input
                type="radio"
                name={`veldor-evaluation-${question.id}`}
                checked={reponses[question.id] === position}
                onChange={() => props.onRepondre(question.id, position)}
              />
              <span>{option}</span>
            </label>
          ))}
        </fieldset>
      ))}
      <div className="veldor-actions">
        <button type="button" className="veldor-action" onClick={props.onAnnuler}>
          Annuler
        </button>
        <button type="submit" className="veldor-action veldor-action-primaire" disabled={props.enCours}>
          Corriger et noter (/20)
        </button>
      </div>
    </form>
  );
}
