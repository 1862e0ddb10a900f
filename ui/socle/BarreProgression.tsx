// Progress of a long write: records done out of all.
import "./barreProgression.css";

export interface ProprietesBarreProgression {
  libelle: string;
  faites: number;
  total: number;
}

export function BarreProgression({ libelle, faites, total }: ProprietesBarreProgression) {
  return (
    <div className="veldor-progression" role="status">
      <progress aria-label={libelle} max={Math.max(total, 1)} value={Math.min(faites, Math.max(total, 1))} />
      <span>
        {libelle} : {faites} / {total} fiche(s)
      </span>
    </div>
  );
}
