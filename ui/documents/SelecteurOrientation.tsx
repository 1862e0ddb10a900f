import { nomOrientation, orientationsRecommandees, type Orientation, type TypeDocument } from "./orientations";
import "./selecteurOrientation.css";

interface ProprietesSelecteur {
  valeur: Orientation;
  type: TypeDocument;
  onChange: (orientation: Orientation) => void;
  compact?: boolean;
}

const choix: readonly Orientation[] = ["portrait", "landscape"];

/** Portrait / Paysage choice of an A4 document, with the type's recommendation. */
export function SelecteurOrientation({ valeur, type, onChange, compact = false }: ProprietesSelecteur) {
  return (
    <div className="veldor-orientation" role="radiogroup" aria-label="Orientation du document A4 (impression et PDF)">
      <span className="veldor-orientation-titre">Orientation :</span>
      {choix.map((orientation) => (
        <button
          key={orientation}
          type="button"
          role="radio"
          aria-checked={valeur === orientation}
          className={valeur === orientation ? "veldor-orientation-choix veldor-orientation-choisie" : "veldor-orientation-choix"}
          onClick={() => onChange(orientation)}
        >
          {nomOrientation(orientation)}
        </button>
      ))}
      {!compact && (
        <span className="veldor-orientation-conseil">(Recommandé : {nomOrientation(orientationsRecommandees[type])})</span>
      )}
    </div>
  );
}
