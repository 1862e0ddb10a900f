// One module on the training screen: practice, evaluation and, once passed, its certificate.
import type { DefinitionModule } from "../catalogue";
import { Icone } from "../socle/Icone";
import { estReussi, type ProgressionModule } from "./progression";

interface ProprietesCarteModule {
  module: DefinitionModule;
  progression: ProgressionModule | undefined;
  nombrePratique: number;
  onPratiquer: () => void;
  onEvaluer: () => void;
  onCertificat: () => void;
}

function Badge({ progression }: { progression: ProgressionModule | undefined }) {
  const [texte, couleur] =
    progression?.note === undefined ? ["À commencer", "orange"] : estReussi(progression) ? ["Réussi", "vert"] : ["À reprendre", "orange"];
  return (
    <span className={`veldor-badge veldor-badge-${couleur}`} data-couleur={couleur}>
      {texte}
    </span>
  );
}

export function CarteModuleFormation({ module, progression, nombrePratique, ...actions }: ProprietesCarteModule) {
  const note = progression?.note;
  return (
    <li className="veldor-panneau veldor-formation-carte" aria-label={module.nom}>
      <div className="veldor-formation-carte-entete">
        <strong>{module.nom}</strong>
        <Badge progression={progression} />
      </div>
      <p className="veldor-formation-carte-ligne">
        Exercice guidé sur « {module.objetCentral} » · Fiches d'entraînement créées : <strong>{nombrePratique}</strong> ·
        Note : <strong>{note === undefined ? "À évaluer" : `${note}/20`}</strong>
      </p>
      <div className="veldor-actions">
        <button type="button" className="veldor-action veldor-action-primaire" onClick={actions.onPratiquer}>
          <Icone nom="formation" taille={18} />
          S'entraîner en mode formation
        </button>
        <button type="button" className="veldor-action" onClick={actions.onEvaluer}>
          Passer l'évaluation (/20)
        </button>
        {estReussi(progression) && (
          <button type="button" className="veldor-action" onClick={actions.onCertificat}>
            <Icone nom="certificat" taille={18} />
            Certificat officiel
          </button>
        )}
      </div>
    </li>
  );
}
