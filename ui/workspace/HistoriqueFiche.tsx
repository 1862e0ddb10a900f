// The "Historique" tab of a record: read from the store when shown, newest first.
import { useEffect, useState } from "react";
import type { DefinitionModule } from "../catalogue";
import { lireHistorique } from "../store/historique";
import { lignesHistorique, type LigneHistorique } from "./historique";

interface ProprietesHistoriqueFiche {
  config: DefinitionModule;
  ficheId: string;
  /** Read again when the record changes. */
  version: number;
  devise: string;
}

export function HistoriqueFiche({ config, ficheId, version, devise }: ProprietesHistoriqueFiche) {
  const [lignes, setLignes] = useState<LigneHistorique[] | null>(null);
  const [erreur, setErreur] = useState(false);

  useEffect(() => {
    let actif = true;
    lireHistorique(config.table, ficheId)
      .then((entrees) => actif && setLignes(lignesHistorique(config, entrees, devise)))
      .catch(() => actif && setErreur(true));
    return () => {
      actif = false;
    };
  }, [config, ficheId, version, devise]);

  if (erreur) return <p className="veldor-mod-discret">L'historique n'a pas pu être lu : la base locale n'a pas répondu.</p>;
  if (!lignes) return <p className="veldor-mod-discret">Lecture de l'historique…</p>;
  if (lignes.length === 0) return <p className="veldor-mod-discret">Aucun changement enregistré pour cette fiche.</p>;
  return (
    <ol className="veldor-historique" aria-label="Changements, du plus récent au plus ancien">
      {lignes.map((ligne) => (
        <li key={ligne.id} className="veldor-historique-entree">
          <p className="veldor-historique-entete">
            <time dateTime={ligne.horodatage}>{ligne.quand}</time> · <strong>{ligne.auteur}</strong> · {ligne.action}
          </p>
          {ligne.changements.length > 0 && (
            <ul className="veldor-historique-changements">
              {ligne.changements.map((changement) => (
                <li key={changement}>{changement}</li>
              ))}
            </ul>
          )}
        </li>
      ))}
    </ol>
  );
}
