import { useState } from "react";
import { enregistrerOrientation, lireOrientations, retablirOrientations } from "../documents/orientations";
import { SelecteurOrientation } from "../documents/SelecteurOrientation";
import { CarteParametres } from "./CarteParametres";
import { lignesOrientation, messageOrientation, MESSAGE_ORIENTATIONS_RETABLIES } from "./parametres";

/** Remembered orientation per document type, read again each time the screen opens. */
export function CarteOrientation({ annoncer }: { annoncer: (message: string) => void }) {
  const [orientations, setOrientations] = useState(lireOrientations);

  return (
    <CarteParametres id="param-orientation" titre="Orientation par défaut des impressions et exports PDF">
      <p className="veldor-texte-secondaire">
        Choisissez l'orientation mémorisée (Portrait ou Paysage) pour vos impressions directes et fichiers PDF. Vous
        pouvez aussi la modifier à tout moment juste avant d'imprimer ou d'exporter.
      </p>
      <ul className="veldor-orientations">
        {lignesOrientation.map(({ type, libelle }) => (
          <li key={type} className="veldor-orientation-ligne">
            <span className="veldor-orientation-type">{libelle}</span>
            <SelecteurOrientation
              valeur={orientations[type]}
              type={type}
              onChange={(orientation) => {
                setOrientations(enregistrerOrientation(type, orientation));
                annoncer(messageOrientation(type, orientation));
              }}
            />
          </li>
        ))}
      </ul>
      <div className="veldor-actions">
        <button
          type="button"
          className="veldor-action"
          onClick={() => {
            setOrientations(retablirOrientations());
            annoncer(MESSAGE_ORIENTATIONS_RETABLIES);
          }}
        >
          Rétablir les recommandations (Portrait / Paysage)
        </button>
      </div>
    </CarteParametres>
  );
}
