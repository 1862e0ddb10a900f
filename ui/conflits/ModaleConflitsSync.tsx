// The first pending conflict, its fields side by side, and the user's choice.
import { useEffect, useId, useRef, useState } from "react";
import { usePiegeFocus } from "../accessibilite/focus";
import type { ChoixConflit, Conflit } from "../store/conflits";
import { badgeSource, entetesComparaison, lignesComparaison, nomModule, titreConflits } from "./comparaison";
import "./conflits.css";

export interface ProprietesModaleConflitsSync {
  conflits: readonly Conflit[];
  onResoudre: (conflit: Conflit, choix: ChoixConflit) => Promise<void>;
  /** "Reporter": empties the whole list. */
  onFermer: () => void;
}

export function ModaleConflitsSync({ conflits, onResoudre, onFermer }: ProprietesModaleConflitsSync) {
  const [enCours, setEnCours] = useState(false);
  const idTitre = useId();
  const refDialogue = useRef<HTMLDivElement>(null);
  const boutonLocal = useRef<HTMLButtonElement>(null);
  const conflit = conflits[0];
  // The dialog stays while conflicts follow one another: its trap lasts as long as the list.
  usePiegeFocus(refDialogue, { actif: conflit !== undefined, onEchap: onFermer, focusInitial: () => boutonLocal.current });
  // Each conflict that follows starts again on the safest choice.
  useEffect(() => {
    if (conflit) boutonLocal.current?.focus();
  }, [conflit]);

  if (!conflit) return null;

  async function choisir(choix: ChoixConflit) {
    if (!conflit || enCours) return;
    setEnCours(true);
    try {
      await onResoudre(conflit, choix);
    } finally {
      setEnCours(false);
    }
  }

  const [champ, local, distant] = entetesComparaison(conflit);
  return (
    <div className="veldor-voile veldor-voile-modal veldor-no-print">
      <div
        ref={refDialogue}
        className="veldor-dialogue veldor-conflits"
        role="dialog"
        aria-modal="true"
        aria-label="Résolution de conflit de synchronisation"
        aria-describedby={idTitre}
      >
        <h2 id={idTitre} className="veldor-dialogue-titre">
          {titreConflits(conflits.length)}
        </h2>
        <p className="veldor-conflits-sous-titre">
          Module : {nomModule(conflit.table)} · Fiche {conflit.id.slice(0, 12)} ·{" "}
          <span className={conflit.source === "wifi" ? "veldor-badge veldor-badge-orange" : "veldor-badge"}>
            {badgeSource(conflit)}
          </span>
        </p>
        <p>
          Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous et choisissez la version
          à conserver : aucune donnée n'est écrasée silencieusement.
        </p>
        <div className="veldor-conflits-tableau">
          <table>
            <thead>
              <tr>
                <th scope="col">{champ}</th>
                <th scope="col">{local}</th>
                <th scope="col">{distant}</th>
              </tr>
            </thead>
            <tbody>
              {lignesComparaison(conflit).map((ligne) => (
                <tr key={ligne.cle} className={ligne.differente ? "veldor-conflits-difference" : undefined}>
                  <th scope="row">{ligne.libelle}</th>
                  <td>{ligne.local}</td>
                  <td>{ligne.distant}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
        <div className="veldor-actions">
          <button type="button" className="veldor-action" disabled={enCours} onClick={onFermer}>
            Reporter
          </button>
          <button type="button" className="veldor-action" disabled={enCours} onClick={() => void choisir("distant")}>
            Prendre la version distante
          </button>
          <button
            ref={boutonLocal}
            type="button"
            className="veldor-action veldor-action-primaire"
            disabled={enCours}
            onClick={() => void choisir("local")}
          >
            Garder ma version locale
          </button>
        </div>
      </div>
    </div>
  );
}
