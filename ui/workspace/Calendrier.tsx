import { useEffect, useRef } from "react";
import {
  anneesCalendrier,
  casesDuMois,
  deplacerDecennie,
  JOURS_SEMAINE,
  NOMS_MOIS,
  type MoisCalendrier,
} from "./calendrier";

interface ProprietesCalendrier {
  libelle: string;
  mois: MoisCalendrier;
  /** The day of the field's value when it lies in the shown month. */
  jourMarque: number | null;
  onMois: (mois: MoisCalendrier) => void;
  onJour: (jour: number) => void;
  onAujourdHui: () => void;
  onSysteme: () => void;
  onFermer: () => void;
}

const annees = anneesCalendrier();

/** Month grid under a date field: decades, month and year lists, Monday-first weeks. */
export function Calendrier(props: ProprietesCalendrier) {
  const { libelle, mois, jourMarque, onMois, onJour, onAujourdHui, onSysteme, onFermer } = props;
  const refDialogue = useRef<HTMLDivElement>(null);

  useEffect(() => {
    refDialogue.current?.querySelector<HTMLElement>("[data-jour-marque], .veldor-cal-jour")?.focus();
  }, []);

  return (
    <div ref={refDialogue} className="veldor-cal-popover veldor-no-print" role="dialog" aria-label={`Calendrier ${libelle}`}>
      <div className="veldor-cal-navigation">
        <button type="button" title="Reculer de 10 ans" onClick={() => onMois(deplacerDecennie(mois, -1))}>
          -10a
        </button>
        <select aria-label="Mois" value={mois.mois} onChange={(e) => onMois({ ...mois, mois: Number(e.target.value) })}>
          {NOMS_MOIS.map((nom, index) => (
            <option key={nom} value={index}>
              {nom}
            </option>
          ))}
        </select>
        <select aria-label="Année" value={mois.annee} onChange={(e) => onMois({ ...mois, annee: Number(e.target.value) })}>
          {annees.map((annee) => (
            <option key={annee} value={annee}>
              {annee}
            </option>
          ))}
        </select>
        <button type="button" title="Avancer de 10 ans" onClick={() => onMois(deplacerDecennie(mois, 1))}>
          +10a
        </button>
      </div>
      <div className="veldor-cal-grille" role="grid" aria-label={`${NOMS_MOIS[mois.mois]} ${mois.annee}`}>
        {JOURS_SEMAINE.map((jour) => (
          <span key={jour} className="veldor-cal-entete" role="columnheader">
            {jour}
          </span>
        ))}
        {casesDuMois(mois).map((jour, index) =>
          jour === null ? (
            <span key={`vide-${index}`} aria-hidden="true" />
          ) : (
            <button
              key={jour}
              type="button"
              className="veldor-cal-jour"
              data-jour-marque={jour === jourMarque ? "" : undefined}
              aria-pressed={jour === jourMarque}
              onClick={() => onJour(jour)}
            >
              {jour}
            </button>
          ),
        )}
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
