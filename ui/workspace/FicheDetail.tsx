import { useState, type ReactNode } from "react";
import { BarreOnglets } from "../accessibilite/BarreOnglets";
import { presentationChamp, type DefinitionModule, type Fiche } from "../catalogue";
import { BadgeStatut } from "../disposition";
import type { Orientation } from "../documents/orientations";
import { SelecteurOrientation } from "../documents/SelecteurOrientation";
import { HistoriqueFiche } from "./HistoriqueFiche";
import { champStatut } from "./recherche";
import { texteValeur, ValeurCellule } from "./ValeurCellule";

interface ProprietesFicheDetail {
  config: DefinitionModule;
  fiche: Fiche;
  devise: string;
  telephone: boolean;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  onSupprimer: () => void;
  onModifier: () => void;
  onWhatsApp: () => void;
  orientation: Orientation;
  onOrientation: (orientation: Orientation) => void;
  onApercu: () => void;
  onImprimer: () => void;
  onExporterPdf: () => void;
  /** The history lives in the owner's store: absent on a guest device and in training mode. */
  avecHistorique: boolean;
  /** Shown under the fields, such as the record's attachments. */
  annexe?: ReactNode;
}

type OngletFiche = "details" | "historique";
const ONGLETS: readonly { id: OngletFiche; contenu: string }[] = [
  { id: "details", contenu: "Détails" },
  { id: "historique", contenu: "Historique" },
];

// Longer than this, a value gets both columns of the phone grid.
const LONGUEUR_DEMI_LIGNE = 26;

const estVide = (valeur: unknown): boolean => valeur === undefined || valeur === null || String(valeur).trim() === "";

/** One record, every field in catalogue order, with its actions. */
export function FicheDetail(props: ProprietesFicheDetail) {
  const { config, fiche, devise, telephone } = props;
  const premiereColonne = config.colonnes[0];
  const nom = premiereColonne !== undefined && !estVide(fiche[premiereColonne]) ? String(fiche[premiereColonne]) : fiche.id.slice(0, 8);
  const statut = champStatut(config);
  const valeurStatut = statut ? fiche[statut.cle] : undefined;
  const [onglet, setOnglet] = useState<OngletFiche>("details");

  return (
    <article className="veldor-mod-carte veldor-fiche">
      <div className="veldor-fiche-entete">
        <div>
          <h2 className="veldor-fiche-titre" data-titre-vue="">
            Fiche {config.objetCentral} — {nom}
          </h2>
          <p className="veldor-mod-discret">Version {String(fiche.version_enregistrement ?? 1)}</p>
        </div>
        {!estVide(valeurStatut) && <BadgeStatut statut={String(valeurStatut)} />}
      </div>
      {props.avecHistorique && (
        <BarreOnglets
          onglets={ONGLETS}
          courant={onglet}
          onChoix={setOnglet}
          libelle="Vues de la fiche"
          prefixeId="veldor-fiche-onglet"
          panneau="veldor-fiche-vue"
          classeBarre="veldor-fiche-onglets veldor-no-print"
          classeOnglet="veldor-fiche-onglet"
        />
      )}
      <div id="veldor-fiche-vue" {...(props.avecHistorique ? { role: "tabpanel", "aria-labelledby": `veldor-fiche-onglet-${onglet}` } : {})}>
        {onglet === "historique" ? (
          <HistoriqueFiche config={config} ficheId={fiche.id} version={Number(fiche.version_enregistrement) || 1} devise={devise} />
        ) : (
          <>
            <dl className={telephone ? "veldor-fiche-grille veldor-fiche-grille-telephone" : "veldor-fiche-grille"}>
              {config.champs.map((champ) => {
                const valeur = fiche[champ.cle];
                const large = telephone && (champ.type === "textarea" || texteValeur(champ, valeur, devise).length > LONGUEUR_DEMI_LIGNE);
                return (
                  <div key={champ.cle} className={large ? "veldor-fiche-item veldor-fiche-item-large" : "veldor-fiche-item"}>
                    <dt>{presentationChamp(champ, devise).label}</dt>
                    <dd>{estVide(valeur) ? "—" : <ValeurCellule champ={champ} valeur={valeur} devise={devise} />}</dd>
                  </div>
                );
              })}
            </dl>
            {props.annexe}
          </>
        )}
      </div>
      <div className="veldor-fiche-actions veldor-no-print">
        {props.peutSupprimer && (
          <button type="button" className="veldor-mod-bouton veldor-mod-bouton-danger" onClick={props.onSupprimer}>
            Supprimer
          </button>
        )}
        {props.peutEcrire && (
          <button type="button" className="veldor-mod-bouton" onClick={props.onModifier}>
            Modifier
          </button>
        )}
        <button type="button" className="veldor-mod-bouton" onClick={props.onWhatsApp}>
          WhatsApp
        </button>
        <SelecteurOrientation valeur={props.orientation} type="fiche" onChange={props.onOrientation} compact />
        <button type="button" className="veldor-mod-bouton" onClick={props.onApercu}>
          Aperçu
        </button>
        <button type="button" className="veldor-mod-bouton" onClick={props.onImprimer}>
          Imprimer
        </button>
        {/* A phone reads the PDF in the viewer; a computer saves it directly. */}
        <button
          type="button"
          className="veldor-mod-bouton veldor-mod-bouton-principal"
          onClick={telephone ? props.onApercu : props.onExporterPdf}
        >
          {telephone ? "PDF interne" : "Exporter PDF"}
        </button>
      </div>
    </article>
  );
}
