// The training screen: progress, the module cards, the evaluation, the
// certificates and the diploma.
import { useEffect, useMemo, useRef, useState } from "react";
import { useFocusTitreVue } from "../accessibilite/focus";
import type { IdModule } from "../catalogue";
import { genererTitreFormation } from "../documents/titresFormation";
import type { EntreesEcranFormation } from "../socle/entreesEcrans";
import { Icone } from "../socle/Icone";
import { NOM_APPLICATION } from "../socle/identite";
import { ApercuTitre } from "./ApercuTitre";
import { CarteModuleFormation } from "./CarteModuleFormation";
import { questionsEvaluation, SEUIL_REUSSITE, type ReponsesEvaluation } from "./evaluation";
import { FormulaireEvaluation } from "./FormulaireEvaluation";
import { passerEvaluation } from "./passerEvaluation";
import { nombreReussis, titreCertificat, titreDiplome, toutReussi, type TitreAffiche } from "./progression";
import { useProgressionFormation } from "./useProgressionFormation";
import "../ecrans/ecrans.css";
import "./formation.css";

interface EvaluationOuverte {
  moduleId: IdModule;
  reponses: ReponsesEvaluation;
}

function CarteMessage({ message, onFermer }: { message: string; onFermer: () => void }) {
  return (
    <div className="veldor-panneau veldor-message" role="status">
      <p>{message}</p>
      <button type="button" className="veldor-action" aria-label="Fermer le message" onClick={onFermer}>
        Fermer
      </button>
    </div>
  );
}

export function EcranFormation({ modules, apprenant, onDemarrerPratique }: EntreesEcranFormation) {
  const { progressions, nombresPratique, erreur, remplacer } = useProgressionFormation(modules, apprenant);
  const [evaluation, setEvaluation] = useState<EvaluationOuverte | null>(null);
  const [message, setMessage] = useState("");
  const [titre, setTitre] = useState<TitreAffiche | null>(null);
  const [enCours, setEnCours] = useState(false);

  const moduleEvalue = modules.find((module) => module.id === evaluation?.moduleId);
  const questions = useMemo(() => (moduleEvalue ? questionsEvaluation(moduleEvalue) : []), [moduleEvalue]);
  const reussis = nombreReussis(modules, progressions);
  // An evaluation that opens takes the focus on its heading; once it ends, the screen's heading does.
  const refEcran = useRef<HTMLElement>(null);
  useFocusTitreVue(refEcran, evaluation?.moduleId ?? null);

  // A back request closes the preview, then the evaluation, before leaving the screen.
  useEffect(() => {
    if (!titre && !evaluation) return undefined;
    const surRetour = (evenement: Event) => {
      evenement.preventDefault();
      if (titre) setTitre(null);
      else setEvaluation(null);
    };
    window.addEventListener("veldor-back-module", surRetour);
    return () => window.removeEventListener("veldor-back-module", surRetour);
  }, [titre, evaluation]);

  function ouvrirTitre(nouveau: TitreAffiche) {
    setTitre(nouveau);
    setMessage("");
  }

  function ouvrirEvaluation(moduleId: IdModule) {
    setEvaluation({ moduleId, reponses: {} });
    setMessage("");
  }

  async function valider() {
    if (!evaluation || !moduleEvalue) return;
    setEnCours(true);
    const resultat = await passerEvaluation(apprenant, moduleEvalue, evaluation.reponses);
    setEnCours(false);
    setMessage(resultat.message);
    if (!resultat.ok) return;
    remplacer(moduleEvalue.id, resultat.progression);
    setEvaluation(null);
  }

  async function telecharger() {
    if (!titre) return;
    setEnCours(true);
    const resultat = await genererTitreFormation({ ...titre, apprenant });
    setEnCours(false);
    setMessage(resultat.message || "Titre PDF généré.");
  }

  const carteMessage = message !== "" && <CarteMessage message={message} onFermer={() => setMessage("")} />;

  return (
    <main ref={refEcran} className="veldor-ecran veldor-formation">
      <div className="veldor-panneau veldor-formation-entete-ecran">
        <h1 className="veldor-ecran-titre">Formation officielle — {NOM_APPLICATION}</h1>
        <p>
          Apprenant : <strong>{apprenant}</strong> · Progression :{" "}
          <strong>
            {reussis} module(s) réussi(s) sur {modules.length}
          </strong>{" "}
          (seuil de réussite : {SEUIL_REUSSITE}/20).
        </p>
        <progress
          className="veldor-formation-progression"
          max={Math.max(modules.length, 1)}
          value={reussis}
          aria-label="Modules réussis"
        />
      </div>
      {erreur !== "" && <p className="veldor-erreur">{erreur}</p>}
      {!titre && carteMessage}
      {moduleEvalue && evaluation && (
        <FormulaireEvaluation
          module={moduleEvalue}
          questions={questions}
          reponses={evaluation.reponses}
          enCours={enCours}
          onRepondre={(questionId, option) =>
            setEvaluation({ ...evaluation, reponses: { ...evaluation.reponses, [questionId]: option } })
          }
          onAnnuler={() => setEvaluation(null)}
          onValider={() => void valider()}
        />
      )}
      {toutReussi(modules, progressions) && (
        <div className="veldor-panneau veldor-formation-diplome">
          <p>
            <strong>Diplôme officiel VELDOR de fin de formation acquis</strong>
          </p>
          <p>Tous les 5 modules ont atteint le seuil de 14/20.</p>
          <div className="veldor-actions">
            <button type="button" className="veldor-action veldor-action-primaire" onClick={() => ouvrirTitre(titreDiplome())}>
              <Icone nom="diplome" taille={18} />
              Ouvrir le diplôme officiel VELDOR
            </button>
          </div>
        </div>
      )}
      <ul className="veldor-formation-cartes">
        {modules.map((module) => (
          <CarteModuleFormation
            key={module.id}
            module={module}
            progression={progressions[module.id]}
            nombrePratique={nombresPratique[module.id] ?? 0}
            onPratiquer={() => onDemarrerPratique(module.id)}
            onEvaluer={() => ouvrirEvaluation(module.id)}
            onCertificat={() => ouvrirTitre(titreCertificat(module, progressions[module.id]))}
          />
        ))}
      </ul>
      {titre && (
        <ApercuTitre
          titre={titre}
          apprenant={apprenant}
          enCours={enCours}
          onTelecharger={() => void telecharger()}
          onFermer={() => setTitre(null)}
          message={carteMessage}
        />
      )}
    </main>
  );
}
