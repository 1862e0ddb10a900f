import { useRef } from "react";
import { usePiegeFocus } from "../accessibilite/focus";
import type { Fiche } from "../catalogue";
import { libelleFiche } from "../disposition";

interface ProprietesFeuilleActions {
  fiche: Fiche;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  onOuvrir: () => void;
  onModifier: () => void;
  onConsulter: () => void;
  onImprimer: () => void;
  onSupprimer: () => void;
  onFermer: () => void;
}

/** The actions of one record on a phone, sliding up from the bottom. */
export function FeuilleActions(props: ProprietesFeuilleActions) {
  const titre = libelleFiche(props.fiche);
  const refFeuille = useRef<HTMLDivElement>(null);
  usePiegeFocus(refFeuille, { onEchap: props.onFermer });
  return (
    <div
      className="veldor-feuille-fond veldor-no-print"
      onPointerDown={(e) => {
        if (e.target === e.currentTarget) props.onFermer();
      }}
    >
      <div ref={refFeuille} className="veldor-feuille" role="dialog" aria-modal="true" aria-label={titre} tabIndex={-1}>
        <div className="veldor-feuille-barre">
          <button type="button" className="veldor-mod-bouton veldor-mod-bouton-discret" onClick={props.onFermer}>
            Retour
          </button>
          <strong className="veldor-feuille-titre">{titre}</strong>
          <button type="button" className="veldor-mod-bouton veldor-mod-bouton-discret" onClick={props.onFermer}>
            Fermer
          </button>
        </div>
        <div className="veldor-feuille-actions">
          <button type="button" className="veldor-mod-bouton" onClick={props.onOuvrir}>
            Ouvrir la fiche détaillée
          </button>
          {props.peutEcrire && (
            <button type="button" className="veldor-mod-bouton" onClick={props.onModifier}>
              Modifier l'enregistrement
            </button>
          )}
          <button type="button" className="veldor-mod-bouton" onClick={props.onConsulter}>
            Consulter / PDF A4 interne
          </button>
          <button type="button" className="veldor-mod-bouton" onClick={props.onImprimer}>
            Imprimer A4
          </button>
          {props.peutSupprimer && (
            <button type="button" className="veldor-mod-bouton veldor-mod-bouton-danger" onClick={props.onSupprimer}>
              Supprimer
            </button>
          )}
        </div>
      </div>
    </div>
  );
}
