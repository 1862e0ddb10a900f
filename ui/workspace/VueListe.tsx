import { LIBELLES_ETAPES, ORDRE_ETAPES, type DefinitionModule, type Fiche } from "../catalogue";
import { CartesIndicateurs } from "./CartesIndicateurs";
import { BarreAlignement, type CibleAlignement, type PorteeAlignement, type PreferencesAlignement } from "../disposition";
import { champStatut, filtreEtape, TOUS_LES_STATUTS } from "./recherche";
import type { ProprietesTableau } from "./tableau";
import { TableauLarge } from "./TableauLarge";
import { TableauTelephone } from "./TableauTelephone";
import type { EtatTri } from "./tri";
import type { FenetreLignes } from "./useFenetreLignes";

export interface ProprietesVueListe {
  config: DefinitionModule;
  /** Records shown, after search, filter and sort. */
  affichees: readonly Fiche[];
  /** The rows of it the table draws. */
  fenetre: FenetreLignes;
  /** The module holds no record at all (not merely none shown). */
  moduleVide: boolean;
  chargement: boolean;
  devise: string;
  recherche: string;
  filtreStatut: string;
  tri: EtatTri;
  selection: ReadonlySet<string>;
  piecesJointes: ReadonlyMap<string, number>;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  telephone: boolean;
  modeAlignement: boolean;
  preferences: PreferencesAlignement;
  cible: CibleAlignement | null;
  portee: PorteeAlignement;
  onRecherche: (texte: string) => void;
  onFiltre: (statut: string) => void;
  onEffacerFiltres: () => void;
  onNouveau: () => void;
  onSupprimerSelection: () => void;
  onExporterSelection: () => void;
  onTri: (cle: string) => void;
  onTriRetabli: (tri: EtatTri) => void;
  onCocher: (id: string, coche: boolean) => void;
  onToutCocher: () => void;
  onCible: (cible: CibleAlignement, activer: boolean) => void;
  onPortee: (portee: PorteeAlignement) => void;
  onPreferences: (preferences: PreferencesAlignement) => void;
  onOuvrir: (fiche: Fiche) => void;
  onModifier: (fiche: Fiche) => void;
  onActions: (fiche: Fiche) => void;
}

function MessageVide(props: Pick<ProprietesVueListe, "config" | "moduleVide" | "peutEcrire" | "onNouveau" | "onEffacerFiltres">) {
  if (props.moduleVide) {
    return (
      <div className="veldor-mod-carte veldor-liste-vide">
        <p>Aucun élément enregistré dans {props.config.nom}.</p>
        {props.peutEcrire && (
          <button type="button" className="veldor-mod-bouton veldor-mod-bouton-principal" onClick={props.onNouveau}>
            Créer le premier élément
          </button>
        )}
      </div>
    );
  }
  return (
    <div className="veldor-mod-carte veldor-liste-vide">
      <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
      <button type="button" className="veldor-mod-bouton" onClick={props.onEffacerFiltres}>
        Effacer les filtres
      </button>
    </div>
  );
}

/** Indicators, search bar, selection actions and the table of the module. */
export function VueListe(props: ProprietesVueListe) {
  const { config, affichees, selection, telephone, modeAlignement } = props;
  const statut = champStatut(config);
  const tableau: ProprietesTableau = {
    config,
    fiches: affichees,
    fenetre: props.fenetre,
    devise: props.devise,
    selection,
    piecesJointes: props.piecesJointes,
    tri: props.tri,
    onTri: props.onTri,
    onCocher: props.onCocher,
    onToutCocher: props.onToutCocher,
    onOuvrir: props.onOuvrir,
  };
  const options = statut?.options ?? [];

  return (
    <>
      <CartesIndicateurs config={config} fiches={affichees} devise={props.devise} />
      <div className="veldor-barre-liste veldor-no-print">
        <input
          type="search"
          className="veldor-mod-input veldor-recherche"
          placeholder="Rechercher…"
          aria-label={`Rechercher dans ${config.nom}`}
          value={props.recherche}
          onChange={(e) => props.onRecherche(e.target.value)}
        />
        {options.length > 0 && (
          <select
            className="veldor-mod-input veldor-filtre-statut"
            aria-label="Filtrer par statut"
            value={props.filtreStatut}
            onChange={(e) => props.onFiltre(e.target.value)}
          >
            <option value={TOUS_LES_STATUTS}>Tous</option>
            <optgroup label="Statuts">
              {options.map((option) => (
                <option key={option} value={option}>
                  {option}
                </option>
              ))}
            </optgroup>
            <optgroup label="Étapes">
              {ORDRE_ETAPES.map((etape) => (
                <option key={etape} value={filtreEtape(etape)}>
                  {LIBELLES_ETAPES[etape]}
                </option>
              ))}
            </optgroup>
          </select>
        )}
        {props.peutEcrire && (
          <button
            type="button"
            className="veldor-mod-bouton veldor-mod-bouton-principal veldor-mod-bouton-ajouter"
            aria-label={`Ajouter ${config.objetCentral}`}
            title={`Ajouter ${config.objetCentral}`}
            onClick={props.onNouveau}
          >
            +
          </button>
        )}
      </div>
      {selection.size > 0 && (
        <div className="veldor-barre-selection veldor-no-print">
          {props.peutSupprimer && (
            <button type="button" className="veldor-mod-bouton veldor-mod-bouton-danger" onClick={props.onSupprimerSelection}>
              Supprimer ({selection.size})
            </button>
          )}
          <button type="button" className="veldor-mod-bouton" onClick={props.onExporterSelection}>
            Exporter PDF sélection
          </button>
        </div>
      )}
      {props.chargement && <div className="veldor-mod-carte veldor-mod-chargement">Chargement des données locales...</div>}
      {!props.chargement && affichees.length === 0 && <MessageVide {...props} />}
      {modeAlignement && (
        <BarreAlignement
          idModule={config.id}
          champs={config.champs}
          idsAffiches={affichees.map((fiche) => fiche.id)}
          preferences={props.preferences}
          cible={props.cible}
          portee={props.portee}
          onPortee={props.onPortee}
          onPreferences={props.onPreferences}
        />
      )}
      {affichees.length > 0 &&
        (telephone && !modeAlignement ? (
          <TableauTelephone {...tableau} onActions={props.onActions} />
        ) : (
          <TableauLarge
            {...tableau}
            preferences={props.preferences}
            modeAlignement={modeAlignement}
            cible={props.cible}
            peutEcrire={props.peutEcrire}
            onTriRetabli={props.onTriRetabli}
            onCible={props.onCible}
            onModifier={props.onModifier}
          />
        ))}
    </>
  );
}
