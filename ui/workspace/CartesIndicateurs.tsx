import { useMemo } from "react";
import { evaluerIndicateurs, fichesPourIndicateurs, formaterMontant, type DefinitionModule, type Fiche } from "../catalogue";

interface ProprietesCartesIndicateurs {
  config: DefinitionModule;
  /** The shown list: search and filter act on the indicators. */
  fiches: readonly Fiche[];
  devise: string;
}

/** The module's four figures over what the list shows, samples counted only when alone. */
export function CartesIndicateurs({ config, fiches, devise }: ProprietesCartesIndicateurs) {
  // Kept while the list is the same: typing in the search box redraws the screen before the list changes.
  const valeurs = useMemo(() => evaluerIndicateurs(config, fichesPourIndicateurs(fiches)), [config, fiches]);
  return (
    <div className="veldor-mod-indicateurs">
      {config.indicateurs.map((indicateur, index) => {
        const valeur = valeurs[index] ?? 0;
        const texte = indicateur.estMontant
          ? formaterMontant(valeur, devise)
          : `${valeur}${indicateur.unite ? ` ${indicateur.unite}` : ""}`;
        return (
          <div key={indicateur.libelle} className="veldor-mod-indicateur">
            <span className="veldor-mod-indicateur-libelle">{indicateur.libelle}</span>
            <strong className="veldor-mod-indicateur-valeur">{texte}</strong>
          </div>
        );
      })}
    </div>
  );
}
