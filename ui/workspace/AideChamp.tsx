import { useEffect, useRef, useState, type KeyboardEvent } from "react";

interface ProprietesAideChamp {
  id: string;
  /** The field's short label, to name the button. */
  libelle: string;
  texte: string;
}

/**
 * The "?" beside a field's label: a button that shows the hint in a bubble,
 * for the keyboard and for a tap as well as for the mouse. The bubble sits in
 * a status region, so the hint is read out as it appears.
 */
export function AideChamp({ id, libelle, texte }: ProprietesAideChamp) {
  const [ouverte, setOuverte] = useState(false);
  const refAide = useRef<HTMLSpanElement>(null);

  useEffect(() => {
    if (!ouverte) return undefined;
    const pressionDehors = (evenement: Event) => {
      if (!refAide.current?.contains(evenement.target as Node)) setOuverte(false);
    };
    document.addEventListener("pointerdown", pressionDehors);
    return () => document.removeEventListener("pointerdown", pressionDehors);
  }, [ouverte]);

  const echap = (evenement: KeyboardEvent) => {
    if (evenement.key !== "Escape" || !ouverte) return;
    evenement.preventDefault();
    evenement.stopPropagation();
    setOuverte(false);
  };

  return (
    <span ref={refAide} className="veldor-aide-champ" onKeyDown={echap}>
      <button
        type="button"
        className="veldor-field-aide"
        title={texte}
        aria-label={`Aide : ${libelle}`}
        aria-expanded={ouverte}
        aria-controls={id}
        onClick={() => setOuverte((etat) => !etat)}
        onBlur={() => setOuverte(false)}
      >
        <span aria-hidden="true">?</span>
      </button>
      <span id={id} role="status" className="veldor-aide-zone">
        {ouverte && <span className="veldor-aide-bulle">{texte}</span>}
      </span>
    </span>
  );
}
