import { useId, type FormEvent, type ReactElement } from "react";
import { libelleChoixPays, paysParCode, tablePays } from "../../catalogue";
import { structurePourPays, type Structure } from "../structure";
import { CarteParametres, type Enregistreur } from "./CarteParametres";

interface ProprietesCarteIdentite {
  structure: Structure;
  onStructureChange: (structure: Structure) => void;
  enregistrer: Enregistreur;
}

type ChampTexte = "nomOrganisme" | "villeSignature" | "signataireFonction" | "signataireNom" | "mentionsDroite";

/** Each edit is the shell's record at once; the button stores it. */
export function CarteIdentite({ structure, onStructureChange, enregistrer }: ProprietesCarteIdentite) {
  const id = useId();
  const lier = (champ: ChampTexte) => ({
    id: `${id}-${champ}`,
    className: "veldor-saisie",
    value: structure[champ],
    onChange: (e: { target: { value: string } }) => onStructureChange({ ...structure, [champ]: e.target.value }),
  });
  const champ = (champ: ChampTexte, libelle: string, saisie: ReactElement) => (
    <label className="veldor-champ" htmlFor={`${id}-${champ}`}>
      <span>{libelle}</span>
      {saisie}
    </label>
  );

  function soumettre(evenement: FormEvent) {
    evenement.preventDefault();
    void enregistrer(structure);
  }

  return (
    <CarteParametres id="param-identite" titre="Identité de votre entreprise et documents A4">
      <form className="veldor-formulaire veldor-grille-champs" onSubmit={soumettre}>
        {champ("nomOrganisme", "Entreprise *", <input {...lier("nomOrganisme")} autoComplete="organization" />)}
        <label className="veldor-champ" htmlFor={`${id}-pays`}>
          <span>Pays & devise</span>
          <select
            id={`${id}-pays`}
            className="veldor-saisie"
            value={paysParCode(structure.paysCode).code}
            onChange={(e) => onStructureChange(structurePourPays(structure, e.target.value))}
          >
            {tablePays.map((pays) => (
              <option key={pays.code} value={pays.code}>
                {libelleChoixPays(pays)}
              </option>
            ))}
          </select>
        </label>
        {champ("villeSignature", "Ville signature", <input {...lier("villeSignature")} />)}
        {champ("signataireFonction", "Fonction", <input {...lier("signataireFonction")} />)}
        {champ("signataireNom", "Signataire", <input {...lier("signataireNom")} />)}
        {champ("mentionsDroite", "Mentions en-tête A4", <textarea {...lier("mentionsDroite")} rows={3} />)}
        <div className="veldor-actions veldor-grille-pleine">
          <button type="submit" className="veldor-action veldor-action-primaire">
            Enregistrer l'identité
          </button>
        </div>
      </form>
    </CarteParametres>
  );
}
