// A row of tabs (WAI-ARIA tabs pattern): one tab in the Tab order, the
// arrows, Home and End move along the row and choose as they go.
import type { KeyboardEvent, ReactNode } from "react";
import { ongletVise } from "./onglets";

export interface ProprietesBarreOnglets<T extends string> {
  onglets: readonly { id: T; contenu: ReactNode }[];
  courant: T;
  onChoix: (id: T) => void;
  libelle: string;
  /** Each tab's id is this prefix, a hyphen and the tab's id, for the panel's `aria-labelledby`. */
  prefixeId: string;
  /** Id of the panel the tabs control. */
  panneau: string;
  classeBarre: string;
  classeOnglet: string;
}

export function BarreOnglets<T extends string>(proprietes: ProprietesBarreOnglets<T>) {
  const { onglets, courant, onChoix, libelle, prefixeId, panneau, classeBarre, classeOnglet } = proprietes;

  function parcourir(evenement: KeyboardEvent<HTMLDivElement>) {
    const suivant = ongletVise(evenement.key, onglets.map((onglet) => onglet.id), courant);
    if (suivant === null) return;
    evenement.preventDefault();
    onChoix(suivant);
    document.getElementById(`${prefixeId}-${suivant}`)?.focus();
  }

  return (
    <div className={classeBarre} role="tablist" aria-label={libelle} onKeyDown={parcourir}>
      {onglets.map(({ id, contenu }) => (
        <button
          key={id}
          id={`${prefixeId}-${id}`}
          type="button"
          role="tab"
          aria-selected={courant === id}
          aria-controls={panneau}
          tabIndex={courant === id ? 0 : -1}
          className={classeOnglet}
          onClick={() => onChoix(id)}
        >
          {contenu}
        </button>
      ))}
    </div>
  );
}
