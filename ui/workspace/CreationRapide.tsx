import { useMemo, type FormEvent } from "react";
import { colonnesMobiles } from "../catalogue";
import { ChampFormulaire } from "./ChampFormulaire";
import { Dialogue } from "./Dialogue";
import { agencementFormulaire } from "../disposition";
import type { EtatCreationRapide } from "./useFormulaireFiche";
import { champsCreationRapide } from "./validation";

interface ProprietesCreationRapide {
  etat: EtatCreationRapide;
  devise: string;
  onChange: (cle: string, valeur: unknown) => void;
  onFermer: () => void;
  onCreer: () => void;
}

/** A record of the referenced module, created without leaving the form. */
export function CreationRapide({ etat, devise, onChange, onFermer, onCreer }: ProprietesCreationRapide) {
  const { module, valeurs, erreur } = etat;
  const champs = useMemo(() => champsCreationRapide(module), [module]);
  const agencement = useMemo(() => agencementFormulaire(champs), [champs]);
  const largeursMobiles = useMemo(() => colonnesMobiles(champs, devise), [champs, devise]);

  const soumettre = (evenement: FormEvent) => {
    evenement.preventDefault();
    onCreer();
  };

  return (
    <Dialogue
      titre={`Création rapide — ${module.objetCentral}`}
      onFermer={onFermer}
      large
      enTete={
        <button type="button" className="veldor-mod-bouton veldor-mod-bouton-discret" onClick={onFermer}>
          Fermer
        </button>
      }
      actions={
        <>
          <button type="button" className="veldor-mod-bouton" onClick={onFermer}>
            Annuler
          </button>
          <button type="submit" form={`rapide-${module.id}`} className="veldor-mod-bouton veldor-mod-bouton-principal">
            Créer et sélectionner
          </button>
        </>
      }
    >
      <form id={`rapide-${module.id}`} className="veldor-form-champs" noValidate onSubmit={soumettre}>
        {champs.map((champ) => (
          <ChampFormulaire
            key={champ.cle}
            id={`rapide-${module.id}-${champ.cle}`}
            champ={champ}
            valeur={valeurs[champ.cle]}
            devise={devise}
            agencement={agencement[champ.cle]}
            largeurMobile={largeursMobiles[champ.cle]}
            simplifie
            onChange={(valeur) => onChange(champ.cle, valeur)}
          />
        ))}
      </form>
      {erreur && (
        <p className="veldor-field-erreur" role="alert">
          {erreur}
        </p>
      )}
    </Dialogue>
  );
}
