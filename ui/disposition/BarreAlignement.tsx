import type { ReactNode } from "react";
import type { DefinitionChamp } from "../catalogue";
import {
  alignementAffiche,
  appliquerChoixAlignement,
  libelleCibleAlignement,
  type CibleAlignement,
  type PorteeAlignement,
} from "./barreAlignement";
import { enregistrerAlignements, reinitialiserAlignements } from "./preferencesAlignement";
import type { AlignementResolu, PreferencesAlignement, ReglageAlignement } from "./types";
import "./disposition.css";

interface Choix<K extends keyof AlignementResolu> {
  valeur: AlignementResolu[K];
  libelle: string;
}

const HORIZONTAL: readonly Choix<"h">[] = [
  { valeur: "left", libelle: "Gauche" },
  { valeur: "center", libelle: "Centré" },
  { valeur: "right", libelle: "Droite" },
];
const VERTICAL: readonly Choix<"v">[] = [
  { valeur: "top", libelle: "Haut" },
  { valeur: "middle", libelle: "Milieu" },
  { valeur: "bottom", libelle: "Bas" },
];
const MARGES: readonly Choix<"pad">[] = [
  { valeur: "compact", libelle: "Compact" },
  { valeur: "normal", libelle: "Normal" },
  { valeur: "confort", libelle: "Confort" },
];
const PORTEES: readonly { valeur: PorteeAlignement; libelle: string }[] = [
  { valeur: "cellule", libelle: "Cellule" },
  { valeur: "colonne", libelle: "Colonne" },
];

export interface ProprietesBarreAlignement {
  idModule: string;
  champs: readonly Pick<DefinitionChamp, "cle" | "libelle" | "type">[];
  /** Ids of the shown records, in shown order: they number the rows. */
  idsAffiches: readonly string[];
  preferences: PreferencesAlignement;
  cible: CibleAlignement | null;
  portee: PorteeAlignement;
  onPortee: (portee: PorteeAlignement) => void;
  /** Receives the preferences as stored after each change. */
  onPreferences: (preferences: PreferencesAlignement) => void;
}

function Groupe({ titre, children }: { titre: string; children: ReactNode }) {
  return (
    <div className="veldor-alignement-groupe" role="group" aria-label={titre}>
      <span className="veldor-alignement-titre">{titre}</span>
      {children}
    </div>
  );
}

/** Toolbar of the module screen's alignment mode; never printed. */
export function BarreAlignement(props: ProprietesBarreAlignement) {
  const { idModule, champs, idsAffiches, preferences, cible, portee, onPortee, onPreferences } = props;
  const actif = alignementAffiche(preferences, cible, champs);
  const choisir = (reglage: ReglageAlignement) =>
    onPreferences(enregistrerAlignements(idModule, appliquerChoixAlignement(preferences, cible, portee, reglage)));

  const boutons = <K extends keyof AlignementResolu>(cle: K, choix: readonly Choix<K>[], sansCible: boolean) =>
    choix.map(({ valeur, libelle }) => (
      <button
        key={valeur}
        type="button"
        className="veldor-alignement-bouton"
        aria-pressed={actif[cle] === valeur}
        disabled={sansCible && !cible}
        onClick={() => choisir({ [cle]: valeur })}
      >
        {libelle}
      </button>
    ));

  return (
    <div className="veldor-barre-alignement" role="toolbar" aria-label="Alignement et espacement des cellules du tableau">
      <strong className="veldor-alignement-cible">{libelleCibleAlignement(cible, champs, idsAffiches)}</strong>
      <Groupe titre="Portée">
        {PORTEES.map(({ valeur, libelle }) => (
          <button
            key={valeur}
            type="button"
            className="veldor-alignement-bouton"
            aria-pressed={portee === valeur}
            onClick={() => onPortee(valeur)}
          >
            {libelle}
          </button>
        ))}
      </Groupe>
      <Groupe titre="Horizontal">{boutons("h", HORIZONTAL, true)}</Groupe>
      <Groupe titre="Vertical">{boutons("v", VERTICAL, true)}</Groupe>
      <Groupe titre="Marges">{boutons("pad", MARGES, false)}</Groupe>
      <button
        type="button"
        className="veldor-alignement-bouton"
        onClick={() => onPreferences(reinitialiserAlignements(idModule))}
      >
        Réinitialiser
      </button>
    </div>
  );
}
