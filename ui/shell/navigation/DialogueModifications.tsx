// Shown when a navigation would leave a module form with unsaved changes.
import { useRef } from "react";
import { usePiegeFocus } from "../../accessibilite/focus";
import { useShell } from "../../socle/ContexteShell";

export function DialogueModifications() {
  const { navigation, naviguer } = useShell();
  const ouvert = navigation.enAttente !== null;
  const refDialogue = useRef<HTMLDivElement>(null);
  const boutonContinuer = useRef<HTMLButtonElement>(null);
  usePiegeFocus(refDialogue, {
    actif: ouvert,
    onEchap: () => naviguer({ type: "continuerSaisie" }),
    focusInitial: () => boutonContinuer.current,
  });

  if (!ouvert) return null;
  return (
    <div className="veldor-voile veldor-voile-modal">
      <div
        ref={refDialogue}
        className="veldor-dialogue"
        role="dialog"
        aria-modal="true"
        aria-label="Quitter le formulaire en cours"
        aria-describedby="veldor-dialogue-modifications-texte"
      >
        <h2 className="veldor-dialogue-titre">Modifications non enregistrées</h2>
        <p id="veldor-dialogue-modifications-texte">
          Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou quitter
          sans enregistrer ?
        </p>
        <div className="veldor-actions">
          <button
            ref={boutonContinuer}
            type="button"
            className="veldor-action veldor-action-primaire"
            onClick={() => naviguer({ type: "continuerSaisie" })}
          >
            Continuer la saisie
          </button>
          <button
            type="button"
            className="veldor-action veldor-action-destructive"
            onClick={() => naviguer({ type: "quitterSansEnregistrer" })}
          >
            Quitter sans enregistrer
          </button>
        </div>
      </div>
    </div>
  );
}
