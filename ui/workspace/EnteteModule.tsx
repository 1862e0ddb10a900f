import { useEffect, useRef } from "react";
import type { Orientation } from "../documents/orientations";
import { SelecteurOrientation } from "../documents/SelecteurOrientation";
import type { VueEcranModule } from "./textes";

interface ProprietesEnteteModule {
  nom: string;
  compteur: string;
  vue: VueEcranModule;
  telephone: boolean;
  peutEcrire: boolean;
  /** Nothing shown: no CSV to export, no list to preview. */
  listeVide: boolean;
  nombreReglages: number;
  menuOuvert: boolean;
  onMenu: (ouvert: boolean) => void;
  onImporter: (fichier: File) => void;
  onExporter: () => void;
  onAlignement: () => void;
  orientationListe: Orientation;
  onOrientationListe: (orientation: Orientation) => void;
  onApercu: () => void;
  onFicheVierge: () => void;
  /** Absent where records have no attachments (a guest's snapshot, training). */
  onDossierAEnvoyer?: () => void;
  onRetourListe: () => void;
}

/** Title and counter of the module, with the list's tools (folded into a menu on phones). */
export function EnteteModule(props: ProprietesEnteteModule) {
  const { vue, telephone, menuOuvert } = props;
  const refFichier = useRef<HTMLInputElement>(null);
  const refBoutonOutils = useRef<HTMLButtonElement>(null);
  const refMenu = useRef<HTMLDivElement>(null);
  const { onMenu } = props;
  // A tap anywhere else closes the open list; the tap itself still reaches what it was meant for.
  useEffect(() => {
    if (!menuOuvert) return undefined;
    const surClic = (evenement: MouseEvent) => {
      if (evenement.target instanceof Node && !refMenu.current?.contains(evenement.target)) onMenu(false);
    };
    document.addEventListener("click", surClic);
    return () => document.removeEventListener("click", surClic);
  }, [menuOuvert, onMenu]);
  // Every tool closes the phone menu once chosen.
  const choisir = (action: () => void) => () => {
    props.onMenu(false);
    action();
  };

  const outils = (
    <>
      {props.peutEcrire && (
        <button type="button" className="veldor-mod-bouton" onClick={choisir(() => refFichier.current?.click())}>
          Importer CSV
        </button>
      )}
      <button type="button" className="veldor-mod-bouton" disabled={props.listeVide} onClick={choisir(props.onExporter)}>
        CSV
      </button>
      {/* The orientation is a setting, not a tool: the menu stays open. */}
      <SelecteurOrientation valeur={props.orientationListe} type="liste" onChange={props.onOrientationListe} compact />
      <button
        type="button"
        className="veldor-mod-bouton"
        title="Ajuster l'alignement horizontal, vertical et les marges de chaque cellule du tableau"
        onClick={choisir(props.onAlignement)}
      >
        Alignement{props.nombreReglages > 0 ? ` (${props.nombreReglages})` : ""}
      </button>
      <button type="button" className="veldor-mod-bouton" disabled={props.listeVide} onClick={choisir(props.onApercu)}>
        Aperçu
      </button>
      <button type="button" className="veldor-mod-bouton" onClick={choisir(props.onFicheVierge)}>
        Fiche vierge
      </button>
      {props.onDossierAEnvoyer && (
        <button
          type="button"
          className="veldor-mod-bouton"
          disabled={props.listeVide}
          title="Un fichier ZIP avec la liste et toutes les pièces jointes des fiches sélectionnées (ou affichées)"
          onClick={choisir(props.onDossierAEnvoyer)}
        >
          Dossier à envoyer
        </button>
      )}
    </>
  );

  return (
    <header className="veldor-module-entete">
      <div className="veldor-module-titres">
        <h1 className="veldor-module-nom">{props.nom}</h1>
        <p className="veldor-module-compteur">{props.compteur}</p>
      </div>
      {vue === "liste" && (
        <div className="veldor-module-outils veldor-no-print">
          {telephone ? (
            // A disclosure, not a menu: it holds buttons and a choice of orientation.
            <div
              ref={refMenu}
              className="veldor-menu-outils"
              onKeyDown={(evenement) => {
                if (evenement.key !== "Escape" || !menuOuvert) return;
                evenement.stopPropagation();
                props.onMenu(false);
                refBoutonOutils.current?.focus();
              }}
            >
              <button
                ref={refBoutonOutils}
                type="button"
                className="veldor-mod-bouton"
                aria-expanded={menuOuvert}
                aria-controls="veldor-menu-outils-liste"
                onClick={() => props.onMenu(!menuOuvert)}
              >
                {menuOuvert ? "Outils ▴" : "Outils ▾"}
              </button>
              {menuOuvert && (
                <div id="veldor-menu-outils-liste" className="veldor-menu-outils-liste" role="group" aria-label="Outils">
                  {outils}
                </div>
              )}
            </div>
          ) : (
            outils
          )}
          <input
            ref={refFichier}
            type="file"
            accept=".csv,text/csv"
            hidden
            aria-label="Fichier CSV à importer"
            onChange={(e) => {
              const fichier = e.target.files?.[0];
              // Emptied at once, so that choosing the same file again imports it again.
              e.target.value = "";
              if (fichier) props.onImporter(fichier);
            }}
          />
        </div>
      )}
      {vue !== "liste" && !telephone && (
        <button type="button" className="veldor-mod-bouton veldor-no-print" onClick={props.onRetourListe}>
          Retour à la liste
        </button>
      )}
    </header>
  );
}
