import { useId, type FormEvent } from "react";
import { structurePourPays, type Structure } from "../socle/structure";
import { CarteParametres, type Enregistreur } from "./CarteParametres";
import { ChampSaisie, ChoixPays } from "./Champs";

interface ProprietesCarteIdentite {
  structure: Structure;
  onStructureChange: (structure: Structure) => void;
  enregistrer: Enregistreur;
}

type ChampTexte = "nomOrganisme" | "villeSignature" | "signataireFonction" | "signataireNom";

const champsTexte: readonly { champ: ChampTexte; libelle: string }[] = [
  { champ: "villeSignature", libelle: "Ville signature" },
  { champ: "signataireFonction", libelle: "Fonction" },
  { champ: "signataireNom", libelle: "Signataire" },
];

/** Each edit is the shell's record at once; the button stores it. */
export function CarteIdentite({ structure, onStructureChange, enregistrer }: ProprietesCarteIdentite) {
  const id = useId();
  const lier = (champ: ChampTexte | "mentionsDroite") => ({
    id: `${id}-${champ}`,
    className: "veldor-saisie",
    value: structure[champ],
    onChange: (e: { target: { value: string } }) => onStructureChange({ ...structure, [champ]: e.target.value }),
  });

  function soumettre(evenement: FormEvent) {
    evenement.preventDefault();
    void enregistrer(structure);
  }

  return (
    <CarteParametres id="param-identite" titre="Identité de votre entreprise et documents A4">
      <form className="veldor-formulaire veldor-grille-champs" onSubmit={soumettre}>
        <ChampSaisie id={`${id}-nomOrganisme`} libelle="Entreprise *">
          <input {...lier("nomOrganisme")} autoComplete="organization" />
        </ChampSaisie>
        <ChampSaisie id={`${id}-pays`} libelle="Pays & devise">
          <ChoixPays id={`${id}-pays`} code={structure.paysCode} onChange={(code) => onStructureChange(structurePourPays(structure, code))} />
        </ChampSaisie>
        {champsTexte.map(({ champ, libelle }) => (
          <ChampSaisie key={champ} id={`${id}-${champ}`} libelle={libelle}>
            <input {...lier(champ)} />
          </ChampSaisie>
        ))}
        <ChampSaisie id={`${id}-mentionsDroite`} libelle="Mentions en-tête A4">
          <textarea {...lier("mentionsDroite")} rows={3} />
        </ChampSaisie>
        <div className="veldor-actions veldor-grille-pleine">
          <button type="submit" className="veldor-action veldor-action-primaire">
            Enregistrer l'identité
          </button>
        </div>
      </form>
    </CarteParametres>
  );
}
