import { useEffect, useRef, type KeyboardEvent } from "react";
import { usePiegeFocus } from "../accessibilite/focus";
import {
  anneesCalendrier,
  changerMois,
  deplacerDansGrille,
  deplacerDecennie,
  JOURS_SEMAINE,
  NOMS_MOIS,
  nomJourComplet,
  semainesDuMois,
  type JourCalendrier,
} from "./calendrier";

interface ProprietesCalendrier {
  libelle: string;
  /** The day that holds the focus in the grid; its month is the one shown. */
  jour: JourCalendrier;
  /** The field's valid date, marked as chosen. */
  jourMarque: JourCalendrier | null;
  onDeplacer: (jour: JourCalendrier) => void;
  onChoisir: (jour: JourCalendrier) => void;
  onAujourdHui: () => void;
  onSysteme: () => void;
  onFermer: () => void;
}

const annees = anneesCalendrier();

const memeJour = (a: JourCalendrier, b: JourCalendrier | null): boolean =>
  b !== null && a.annee === b.annee && a.mois === b.mois && a.jour === b.jour;

/** Month grid under a date field: decades, month and year lists, Monday-first weeks moved through with the keyboard. */
export function Calendrier(props: ProprietesCalendrier) {
  const { libelle, jour, jourMarque, onDeplacer, onChoisir, onAujourdHui, onSysteme, onFermer } = props;
  const refDialogue = useRef<HTMLDivElement>(null);
  // Focus follows the focused day only when the grid's keys moved it, not when a list changed the month.
  const focusSuitLeJour = useRef(false);
  const jourFocalisable = () => refDialogue.current?.querySelector<HTMLElement>(".veldor-cal-jour[tabindex='0']") ?? null;
  // Opens on the field's day (or today), keeps Tab inside, and gives the focus back to the calendar button.
  usePiegeFocus(refDialogue, { onEchap: onFermer, focusInitial: jourFocalisable });

  useEffect(() => {
    if (!focusSuitLeJour.current) return;
    focusSuitLeJour.current = false;
    jourFocalisable()?.focus();
  }, [jour]);

  const toucheGrille = (evenement: KeyboardEvent) => {
    const suivant = deplacerDansGrille(jour, evenement.key, evenement.shiftKey);
    if (!suivant) return;
    evenement.preventDefault();
    focusSuitLeJour.current = true;
    onDeplacer(suivant);
  };

  const titreMois = `${NOMS_MOIS[jour.mois]} ${jour.annee}`;
  return (
    <div
      ref={refDialogue}
      className="veldor-cal-popover veldor-no-print"
      role="dialog"
      aria-modal="true"
      aria-label={`Calendrier ${libelle}`}
    >
      <div className="veldor-cal-navigation">
        <button type="button" title="Reculer de 10 ans" aria-label="-10a : 10 ans plus tôt" onClick={() => onDeplacer(deplacerDecennie(jour, -1))}>
          -10a
        </button>
        <select aria-label="Mois" value={jour.mois} onChange={(e) => onDeplacer(changerMois(jour, { annee: jour.annee, mois: Number(e.target.value) }))}>
          {NOMS_MOIS.map((nom, index) => (
            <option key={nom} value={index}>
              {nom}
            </option>
          ))}
        </select>
        <select aria-label="Année" value={jour.annee} onChange={(e) => onDeplacer(changerMois(jour, { annee: Number(e.target.value), mois: jour.mois }))}>
          {annees.map((annee) => (
            <option key={annee} value={annee}>
              {annee}
            </option>
          ))}
        </select>
        <button type="button" title="Avancer de 10 ans" aria-label="+10a : 10 ans plus tard" onClick={() => onDeplacer(deplacerDecennie(jour, 1))}>
          +10a
        </button>
      </div>
      <div className="veldor-cal-grille" role="grid" aria-label={titreMois} onKeyDown={toucheGrille}>
        <div className="veldor-cal-semaine" role="row">
          {JOURS_SEMAINE.map((nom) => (
            <span key={nom} className="veldor-cal-entete" role="columnheader">
              {nom}
            </span>
          ))}
        </div>
        {semainesDuMois(jour).map((semaine, rang) => (
          <div key={rang} className="veldor-cal-semaine" role="row">
            {semaine.map((numero, colonne) => {
              if (numero === null) return <span key={`vide-${colonne}`} role="gridcell" />;
              const cellule = { annee: jour.annee, mois: jour.mois, jour: numero };
              const marque = memeJour(cellule, jourMarque);
              return (
                <span key={numero} role="gridcell" aria-selected={marque}>
                  <button
                    type="button"
                    className="veldor-cal-jour"
                    tabIndex={numero === jour.jour ? 0 : -1}
                    aria-label={nomJourComplet(cellule)}
                    data-jour-marque={marque ? "" : undefined}
                    onClick={() => onChoisir(cellule)}
                  >
                    {numero}
                  </button>
                </span>
              );
            })}
          </div>
        ))}
      </div>
      <div className="veldor-cal-pied">
        <button type="button" onClick={onAujourdHui}>
          Aujourd'hui
        </button>
        <button type="button" title="Sélecteur système" onClick={onSysteme}>
          Système
        </button>
        <button type="button" onClick={onFermer}>
          Fermer
        </button>
      </div>
    </div>
  );
}
