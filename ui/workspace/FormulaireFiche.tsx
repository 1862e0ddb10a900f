import { useMemo, type FormEvent, type ReactNode } from "react";
import { catalogueModules, colonnesMobiles, type DefinitionChamp, type DefinitionModule } from "../catalogue";
import type { TablesReferencees } from "./chargement";
import { ChampFormulaire } from "./ChampFormulaire";
import { CreationRapide } from "./CreationRapide";
import { Dialogue } from "./Dialogue";
import { agencementFormulaire, libelleFiche } from "../disposition";
import type { FormulaireFicheEtat } from "./useFormulaireFiche";

interface ProprietesFormulaireFiche {
  config: DefinitionModule;
  formulaire: FormulaireFicheEtat;
  devise: string;
  peutEcrire: boolean;
  modeFormation: boolean;
  references: TablesReferencees;
  onEntrainerFormulaire?: () => void;
  /** Shown under the form, such as the record's attachments. */
  annexe?: ReactNode;
}

/** Names of the records a reference field may point to, each once. */
function suggestionsDe(champ: DefinitionChamp, references: TablesReferencees): string[] | undefined {
  if (!champ.reference) return undefined;
  return [...new Set((references[champ.reference] ?? []).map(libelleFiche))];
}

/** The create / edit form of one record of the module. */
export function FormulaireFiche(props: ProprietesFormulaireFiche) {
  const { config, formulaire, devise, peutEcrire, references } = props;
  const agencement = useMemo(() => agencementFormulaire(config.champs), [config]);
  const largeursMobiles = useMemo(() => colonnesMobiles(config.champs, devise), [config, devise]);
  const { enEdition } = formulaire;

  const soumettre = (evenement: FormEvent) => {
    evenement.preventDefault();
    void formulaire.enregistrer();
  };

  return (
    <>
      <form className="veldor-mod-carte veldor-formulaire-fiche" noValidate onSubmit={soumettre}>
        <div className="veldor-formulaire-entete">
          <h2 className="veldor-formulaire-titre" data-titre-vue="">
            {enEdition ? "Modifier" : "Enregistrer"} — {config.objetCentral}
          </h2>
          {!enEdition && !props.modeFormation && props.onEntrainerFormulaire && (
            <button type="button" className="veldor-mod-bouton veldor-mod-bouton-discret" onClick={props.onEntrainerFormulaire}>
              S'entraîner sur ce formulaire
            </button>
          )}
        </div>
        <div className="veldor-form-champs">
          {config.champs.map((champ) => {
            const cible = champ.reference ? catalogueModules.find((module) => module.table === champ.reference) : undefined;
            return (
              <ChampFormulaire
                key={champ.cle}
                id={`champ-${config.id}-${champ.cle}`}
                champ={champ}
                valeur={formulaire.valeurs[champ.cle]}
                erreur={formulaire.erreurs[champ.cle]}
                devise={devise}
                agencement={agencement[champ.cle]}
                largeurMobile={largeursMobiles[champ.cle]}
                suggestions={suggestionsDe(champ, references)}
                creationRapide={cible && peutEcrire ? cible.objetCentral : undefined}
                onChange={(valeur) => formulaire.changer(champ.cle, valeur)}
                onCreationRapide={() => formulaire.ouvrirCreationRapide(champ)}
              />
            );
          })}
        </div>
        <div className="veldor-formulaire-actions">
          <button type="button" className="veldor-mod-bouton" onClick={formulaire.demanderSortie}>
            Annuler
          </button>
          <button type="submit" className="veldor-mod-bouton veldor-mod-bouton-principal">
            {enEdition ? "Mettre à jour" : "Enregistrer"}
          </button>
        </div>
      </form>
      {props.annexe}
      {formulaire.confirmationQuitter && (
        <Dialogue
          titre="Modifications non enregistrées"
          onFermer={formulaire.continuerSaisie}
          actions={
            <>
              <button type="button" className="veldor-mod-bouton" onClick={formulaire.continuerSaisie}>
                Continuer la saisie
              </button>
              <button type="button" className="veldor-mod-bouton veldor-mod-bouton-danger" onClick={formulaire.abandonner}>
                Abandonner
              </button>
              <button type="button" className="veldor-mod-bouton veldor-mod-bouton-principal" onClick={() => void formulaire.enregistrer()}>
                Enregistrer
              </button>
            </>
          }
        >
          <p>
            Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos
            modifications ?
          </p>
        </Dialogue>
      )}
      {formulaire.creationRapide && (
        <CreationRapide
          etat={formulaire.creationRapide}
          devise={devise}
          onChange={formulaire.changerCreationRapide}
          onFermer={formulaire.fermerCreationRapide}
          onCreer={() => void formulaire.creerEtSelectionner()}
        />
      )}
    </>
  );
}
