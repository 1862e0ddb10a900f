import {
  formaterMontant,
  presentationChamp,
  type DefinitionChamp,
  type LargeurMobile,
} from "../catalogue";
import { Icone } from "../socle/Icone";
import { AideChamp } from "./AideChamp";
import { ChampDate } from "./ChampDate";
import { attributsChampFormulaire, type AgencementChamp } from "../disposition";
import { SaisieMontant } from "./SaisieMontant";

export interface ProprietesChampFormulaire {
  /** Unique in the page: the prefix of the form and the field key. */
  id: string;
  champ: DefinitionChamp;
  valeur: unknown;
  erreur?: string;
  devise: string;
  agencement: AgencementChamp | undefined;
  largeurMobile: LargeurMobile | undefined;
  /** The quick-create form shows neither hints nor an empty first choice. */
  simplifie?: boolean;
  /** Names of the referenced records, offered while typing a reference. */
  suggestions?: readonly string[];
  /** `objetCentral` of the module a "+" would create, when the role may write there. */
  creationRapide?: string;
  onChange: (valeur: unknown) => void;
  onCreationRapide?: () => void;
}

const MOTIF_TELEPHONE = /telephone|tel|whatsapp/i;

const texte = (valeur: unknown): string => (valeur === undefined || valeur === null ? "" : String(valeur));

function Saisie(props: ProprietesChampFormulaire & { placeholder: string; idDescription: string | undefined }) {
  const { id, champ, valeur, devise, placeholder, idDescription, onChange } = props;
  const communs = { id, "aria-invalid": props.erreur ? true : undefined, "aria-describedby": idDescription } as const;
  switch (champ.type) {
    case "select":
    case "statut":
      return (
        <select {...communs} className="veldor-mod-input" value={texte(valeur)} onChange={(e) => onChange(e.target.value)}>
          {!props.simplifie && <option value="">Sélectionner...</option>}
          {(champ.options ?? []).map((option) => (
            <option key={option} value={option}>
              {option}
            </option>
          ))}
        </select>
      );
    case "textarea":
      return (
        <textarea
          {...communs}
          className="veldor-mod-input veldor-textarea"
          rows={3}
          placeholder={placeholder}
          value={texte(valeur)}
          onChange={(e) => onChange(e.target.value)}
        />
      );
    case "calcule": {
      const nombre = typeof valeur === "number" && Number.isFinite(valeur);
      return <input {...communs} className="veldor-mod-input veldor-mod-input-calcule" readOnly value={nombre ? formaterMontant(valeur, devise) : texte(valeur)} />;
    }
    case "montant":
      return (
        <SaisieMontant id={id} valeur={valeur} placeholder={placeholder} invalide={Boolean(props.erreur)} idDescription={idDescription} onChange={onChange} />
      );
    default:
      return (
        <input
          {...communs}
          className="veldor-mod-input"
          type={MOTIF_TELEPHONE.test(champ.cle) ? "tel" : "text"}
          placeholder={placeholder}
          list={props.suggestions ? `${id}-suggestions` : undefined}
          autoComplete="off"
          value={texte(valeur)}
          onChange={(e) => onChange(e.target.value)}
        />
      );
  }
}

/** One field of a record form: label, input by type, hint and error. */
export function ChampFormulaire(props: ProprietesChampFormulaire) {
  const { id, champ, valeur, erreur, devise, agencement, largeurMobile, simplifie = false } = props;
  if (champ.type === "date") {
    return (
      <ChampDate
        id={id}
        libelle={champ.libelle}
        valeur={texte(valeur)}
        obligatoire={champ.obligatoire === true}
        erreurExterne={erreur}
        ratioPct={agencement?.pourcentage}
        profilLargeur={agencement?.profil}
        ligneIndex={agencement?.ligneIndex}
        mobCol={largeurMobile}
        onChange={props.onChange}
      />
    );
  }
  const presentation = presentationChamp(champ, devise);
  const idErreur = erreur ? `${id}-erreur` : undefined;
  const idIndication = simplifie ? undefined : `${id}-indication`;
  const idDescription = [idIndication, idErreur].filter(Boolean).join(" ") || undefined;
  return (
    <div className="veldor-field" {...attributsChampFormulaire(agencement, largeurMobile, champ.court === true)}>
      <span className="veldor-field-entete">
        <label className="veldor-field-label" htmlFor={id} title={simplifie ? presentation.labelComplet : presentation.tooltip}>
          {presentation.label}
          {champ.obligatoire ? " *" : ""}
        </label>
        {!simplifie && <AideChamp id={`${id}-aide`} libelle={presentation.label} texte={presentation.hint} />}
      </span>
      <span className="veldor-field-saisie">
        <Saisie {...props} placeholder={presentation.placeholder} idDescription={idDescription} />
        {props.creationRapide && props.onCreationRapide && (
          <button
            type="button"
            className="veldor-mod-bouton veldor-mod-bouton-icone"
            title={`Créer rapidement : ${props.creationRapide}`}
            aria-label={`Créer rapidement : ${props.creationRapide}`}
            onClick={props.onCreationRapide}
          >
            <Icone nom="ajouter" taille={18} />
          </button>
        )}
      </span>
      {props.suggestions && (
        <datalist id={`${id}-suggestions`}>
          {props.suggestions.map((suggestion) => (
            <option key={suggestion} value={suggestion} />
          ))}
        </datalist>
      )}
      {!simplifie && (
        <small id={idIndication} className="veldor-field-hint">
          {presentation.hint}
        </small>
      )}
      {erreur && (
        <p id={idErreur} className="veldor-field-erreur" role="alert">
          {erreur}
        </p>
      )}
    </div>
  );
}
