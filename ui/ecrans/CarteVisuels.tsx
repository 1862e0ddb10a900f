import type { ChangeEvent } from "react";
import type { Structure } from "../socle/structure";
import { CarteParametres, type Enregistreur } from "./CarteParametres";
import { lireImage, TYPES_IMAGES } from "./lectureImage";
import {
  avecVisuel,
  MESSAGE_IMAGE_ILLISIBLE,
  MESSAGE_MANUSCRIT,
  MESSAGE_VISUEL_IMPORTE,
  retourAuManuscrit,
  visuels,
  type Visuel,
} from "./parametres";

interface ProprietesCarteVisuels {
  structure: Structure;
  enregistrer: Enregistreur;
  annoncer: (message: string) => void;
}

/** Logo, signature and stamp of the documents, each with its on/off box. */
export function CarteVisuels({ structure, enregistrer, annoncer }: ProprietesCarteVisuels) {
  async function importer(visuel: Visuel, evenement: ChangeEvent<HTMLInputElement>) {
    const saisie = evenement.target;
    const fichier = saisie.files?.[0];
    // Emptied at once so that choosing the same file again still counts as a change.
    saisie.value = "";
    if (!fichier) return;
    const dataUrl = await lireImage(fichier);
    if (dataUrl === null) annoncer(MESSAGE_IMAGE_ILLISIBLE);
    else await enregistrer(avecVisuel(structure, visuel, dataUrl), MESSAGE_VISUEL_IMPORTE);
  }

  return (
    <CarteParametres id="param-visuels" titre="Logo, signature et cachet client sur vos documents A4 (UNI-17)">
      <ul className="veldor-visuels">
        {visuels.map((visuel) => {
          const image = structure[visuel.image];
          return (
            <li key={visuel.image} className="veldor-visuel">
              <label className="veldor-action veldor-action-fichier">
                {visuel.bouton}
                <input type="file" accept={TYPES_IMAGES} onChange={(e) => void importer(visuel, e)} />
              </label>
              <label className="veldor-case">
                <input
                  type="checkbox"
                  checked={structure[visuel.drapeau]}
                  onChange={(e) => void enregistrer({ ...structure, [visuel.drapeau]: e.target.checked })}
                />
                {visuel.caseACocher}
              </label>
              <span className="veldor-visuel-apercu" style={{ height: visuel.hauteurApercuPx }}>
                {image ? <img src={image} alt="" style={{ height: visuel.hauteurApercuPx }} /> : "Aucune image"}
              </span>
            </li>
          );
        })}
      </ul>
      <div className="veldor-actions">
        <button type="button" className="veldor-action" onClick={() => void enregistrer(retourAuManuscrit(structure), MESSAGE_MANUSCRIT)}>
          Retour au manuscrit
        </button>
      </div>
    </CarteParametres>
  );
}
