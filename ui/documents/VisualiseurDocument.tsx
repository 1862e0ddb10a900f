import { useLayoutEffect, useMemo, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { dateDuJourFr } from "../catalogue";
import { usePiegeFocus } from "../accessibilite/focus";
import { useStable } from "../socle/useStable";
import { orientationValide } from "./gabarit";
import { nomOrientation } from "./orientations";
import type { DescriptionDocument, Orientation, TypeDocument } from "./types";
import { VisualiseurDocumentFeuille } from "./VisualiseurDocumentFeuille";
import { feuillesDocument } from "./VisualiseurDocumentFeuilles";
import {
  pageDansLesBornes,
  TAILLE_NOMINALE,
  tailleCadre,
  texteZoom,
  zoomAjuste,
  zoomPas,
  type ModeZoom,
  type Taille,
} from "./VisualiseurDocumentMesures";
import { partagerPdf, type GenerateurPdf } from "./VisualiseurDocumentPartage";
// The buttons look like those of the module screen that opens the viewer.
import "../socle/boutons.css";
import "./VisualiseurDocument.css";

type Action = () => void | Promise<void>;

export interface ProprietesVisualiseurDocument extends Omit<DescriptionDocument, "dateDocument" | "signable"> {
  /** Today when absent. */
  dateDocument?: string;
  /** The signature block is drawn unless this is false. */
  signable?: boolean;
  typeDocument: Extract<TypeDocument, "liste" | "fiche">;
  genererPdfBase64?: GenerateurPdf;
  /** Name under which "Partager" saves the PDF. */
  nomFichierPdf: string;
  onChangerOrientation: (orientation: Orientation) => void;
  onImprimer: Action;
  onTelechargerPdf: Action;
  onOuvrirExterne?: Action;
  onPartager?: Action;
  onFermer: () => void;
  /** The caller's status message. */
  statutOperation?: string | null;
}

const ORIENTATIONS: readonly Orientation[] = ["portrait", "landscape"];

/** Size of an element's box, followed as it changes. */
function useTailleElement<T extends HTMLElement>(mesurer: (element: T) => Taille): [(element: T | null) => void, Taille | null] {
  const [taille, setTaille] = useState<Taille | null>(null);
  const [element, setElement] = useState<T | null>(null);
  const mesurerStable = useStable(mesurer);
  useLayoutEffect(() => {
    if (!element) return;
    const relever = () => {
      const { largeur, hauteur } = mesurerStable(element);
      setTaille((avant) => (avant && avant.largeur === largeur && avant.hauteur === hauteur ? avant : { largeur, hauteur }));
    };
    relever();
    const observateur = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(relever);
    observateur?.observe(element);
    window.addEventListener("resize", relever);
    return () => {
      observateur?.disconnect();
      window.removeEventListener("resize", relever);
    };
  }, [element, mesurerStable]);
  return [setElement, taille];
}

/** A table document shown as A4 sheets, page by page, with its print, save and share buttons. */
export function VisualiseurDocument(props: ProprietesVisualiseurDocument) {
  const { titre, typeDocument, genererPdfBase64, onPartager, onOuvrirExterne } = props;
  const orientation = orientationValide(props.orientation);
  const nominale = TAILLE_NOMINALE[orientation];
  const description: DescriptionDocument = useMemo(
    () => ({ ...props, orientation, dateDocument: props.dateDocument ?? dateDuJourFr(new Date()), signable: props.signable !== false }),
    [props, orientation],
  );
  const feuilles = useMemo(() => feuillesDocument(description), [description]);

  const [zoom, setZoom] = useState(1);
  const [mode, setMode] = useState<ModeZoom>("width");
  const [pleinEcran, setPleinEcran] = useState(false);
  const [pageDemandee, setPage] = useState(0);
  const [statut, setStatut] = useState<string | null>(null);

  // Another orientation or title is another document: back to its first sheet, fitted to the width.
  const cleDocument = `${orientation}|${titre}`;
  const [documentAffiche, setDocumentAffiche] = useState(cleDocument);
  if (documentAffiche !== cleDocument) {
    setDocumentAffiche(cleDocument);
    setPage(0);
    setMode("width");
  }

  const page = pageDansLesBornes(pageDemandee, feuilles.length);
  const feuille = feuilles[page] ?? feuilles[0];

  const [refScene, scene] = useTailleElement<HTMLDivElement>((element) => ({
    largeur: element.clientWidth,
    hauteur: element.clientHeight,
  }));
  const [refFeuille, mesureFeuille] = useTailleElement<HTMLDivElement>((element) => ({
    largeur: element.offsetWidth,
    hauteur: element.offsetHeight,
  }));
  const hauteurFeuille = Math.max(nominale.hauteur, mesureFeuille?.hauteur ?? 0);

  useLayoutEffect(() => {
    if (scene) setZoom((actuel) => zoomAjuste(mode, actuel, scene, nominale, hauteurFeuille));
  }, [mode, scene, nominale, hauteurFeuille]);

  const fermer = useStable(props.onFermer);
  const refDialogue = useRef<HTMLDivElement>(null);
  // Escape closes the viewer and nothing behind it.
  usePiegeFocus(refDialogue, { onEchap: fermer });

  const format = nomOrientation(orientation);
  const avecStatut = async (texte: string, action: Action) => {
    setStatut(texte);
    try {
      await action();
    } finally {
      setStatut(null);
    }
  };
  const partager = async () => {
    if (onPartager) return onPartager();
    if (!genererPdfBase64) return;
    setStatut("Préparation du partage PDF…");
    setStatut(await partagerPdf(genererPdfBase64, props.nomFichierPdf));
  };
  const zoomManuel = (sens: 1 | -1) => {
    setMode("manual");
    setZoom((actuel) => zoomPas(actuel, sens));
  };

  const cadre = tailleCadre(nominale, hauteurFeuille, zoom);
  const statutAffiche = statut ?? props.statutOperation;
  const classeChoix = (actif: boolean) => (actif ? "veldor-mod-bouton veldor-mod-bouton-principal" : "veldor-mod-bouton");

  return createPortal(
    <div className="veldor-visu-fond veldor-no-print">
      <div
        ref={refDialogue}
        className={pleinEcran ? "veldor-visu veldor-visu-plein" : "veldor-visu"}
        role="dialog"
        aria-modal="true"
        aria-label={`Visualiseur PDF A4 : ${titre}`}
        tabIndex={-1}
      >
        <div className="veldor-visu-barre veldor-no-print">
          <button type="button" className="veldor-mod-bouton" aria-label="Retour à l'écran précédent" onClick={props.onFermer}>
            Retour
          </button>
          <strong className="veldor-visu-nom" title={titre}>
            {titre}
          </strong>
          <button type="button" className="veldor-mod-bouton" aria-label="Fermer le visualiseur documentaire" onClick={props.onFermer}>
            Fermer
          </button>
        </div>
        <div className="veldor-visu-barre veldor-visu-barre-zoom veldor-no-print">
          <div className="veldor-visu-groupe" role="radiogroup" aria-label="Orientation A4">
            {ORIENTATIONS.map((choix) => (
              <button
                key={choix}
                type="button"
                role="radio"
                aria-checked={choix === orientation}
                className={classeChoix(choix === orientation)}
                onClick={() => props.onChangerOrientation(choix)}
              >
                {nomOrientation(choix)}
              </button>
            ))}
          </div>
          <div className="veldor-visu-groupe">
            <button type="button" className="veldor-mod-bouton" aria-label="Zoom arrière" onClick={() => zoomManuel(-1)}>
              −
            </button>
            <span className="veldor-visu-zoom" aria-live="polite">
              {texteZoom(zoom)}
            </span>
            <button type="button" className="veldor-mod-bouton" aria-label="Zoom avant" onClick={() => zoomManuel(1)}>
              +
            </button>
            <button type="button" className={classeChoix(mode === "width")} aria-pressed={mode === "width"} title="Ajuster à la largeur" onClick={() => setMode("width")}>
              Largeur
            </button>
            <button type="button" className={classeChoix(mode === "page")} aria-pressed={mode === "page"} title="Ajuster à la page entière" onClick={() => setMode("page")}>
              Page
            </button>
            <button type="button" className={classeChoix(pleinEcran)} aria-pressed={pleinEcran} onClick={() => setPleinEcran(!pleinEcran)}>
              {pleinEcran ? "Réduire" : "Plein écran"}
            </button>
          </div>
          <div className="veldor-visu-groupe">
            <button type="button" className="veldor-mod-bouton" disabled={page === 0} onClick={() => setPage(page - 1)}>
              Préc.
            </button>
            <span className="veldor-visu-page">
              Page {page + 1} / {feuilles.length}
            </span>
            <button type="button" className="veldor-mod-bouton" disabled={page >= feuilles.length - 1} onClick={() => setPage(page + 1)}>
              Suiv.
            </button>
          </div>
        </div>
        <div ref={refScene} className="veldor-visu-scene">
          <div className="veldor-visu-cadre" style={{ width: cadre.largeur, height: cadre.hauteur }}>
            <div className="veldor-visu-echelle" style={{ width: nominale.largeur, transform: `scale(${zoom})` }}>
              {feuille && (
                <VisualiseurDocumentFeuille
                  ref={refFeuille}
                  description={description}
                  typeDocument={typeDocument}
                  feuille={feuille}
                  numero={page + 1}
                  total={feuilles.length}
                />
              )}
            </div>
          </div>
        </div>
        <div className="veldor-visu-bas veldor-no-print">
          {statutAffiche && (
            <p className="veldor-visu-statut" role="status">
              {statutAffiche}
            </p>
          )}
          <div className="veldor-visu-groupe">
            <button type="button" className="veldor-mod-bouton" onClick={() => void avecStatut(`Ouverture de la boîte d'impression A4 ${format}…`, props.onImprimer)}>
              Imprimer
            </button>
            <button
              type="button"
              className="veldor-mod-bouton veldor-mod-bouton-principal"
              onClick={() => void avecStatut(`Enregistrement du PDF A4 ${format}…`, props.onTelechargerPdf)}
            >
              Enregistrer PDF
            </button>
            {(onPartager || genererPdfBase64) && (
              <button type="button" className="veldor-mod-bouton" onClick={() => void partager()}>
                Partager
              </button>
            )}
            {onOuvrirExterne && (
              <button type="button" className="veldor-mod-bouton" title="Ouvrir dans une application PDF externe (facultatif)" onClick={() => void onOuvrirExterne()}>
                Externe
              </button>
            )}
          </div>
        </div>
      </div>
    </div>,
    document.body,
  );
}
