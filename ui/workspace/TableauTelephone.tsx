import { useMemo } from "react";
import { formaterMontant, type Fiche } from "../catalogue";
import { colonnesListeMobile, libelleFiche, totauxListeMobile } from "../disposition";
import type { ProprietesTableau } from "./tableau";
import { EspaceLignes } from "./EspaceLignes";
import { BadgeExemple, BadgeTrombone, texteValeur, ValeurCellule } from "./ValeurCellule";

const NOMBRE_COLONNES_TELEPHONE = 3;

interface ProprietesTableauTelephone extends ProprietesTableau {
  onActions: (fiche: Fiche) => void;
}

/** The phone list: three columns, a tap opens the record, "⋮" its actions. */
export function TableauTelephone(props: ProprietesTableauTelephone) {
  const { config, fiches, devise, selection, tri, fenetre } = props;
  const colonnes = useMemo(() => colonnesListeMobile(config, NOMBRE_COLONNES_TELEPHONE), [config]);
  const totaux = totauxListeMobile(fiches, colonnes);
  const toutCoche = fiches.length > 0 && fiches.every((fiche) => selection.has(fiche.id));
  const champ = (cle: string) => config.champs.find((candidat) => candidat.cle === cle);

  return (
    <div className="veldor-tableau-cadre">
      <table className="veldor-tableau veldor-tableau-telephone">
        <colgroup>
          <col className="veldor-col-selection" />
          {colonnes.map((colonne) => (
            <col key={colonne.cle} data-type={colonne.type} data-montant={colonne.estMontant ? "" : undefined} />
          ))}
          <col className="veldor-col-menu" />
        </colgroup>
        <thead>
          <tr>
            <th className="veldor-col-selection">
              <input type="checkbox" checked={toutCoche} aria-label="Tout sélectionner" onChange={props.onToutCocher} />
            </th>
            {colonnes.map((colonne) => (
              <th
                key={colonne.cle}
                scope="col"
                style={{ textAlign: colonne.align }}
                aria-sort={tri.colonne === colonne.cle ? (tri.sens === "asc" ? "ascending" : "descending") : undefined}
                onClick={() => props.onTri(colonne.cle)}
              >
                {colonne.libelleCourt}
                {tri.colonne === colonne.cle ? (tri.sens === "asc" ? " ▲" : " ▼") : ""}
              </th>
            ))}
            <th scope="col" className="veldor-col-menu">
              <span aria-hidden="true">⋮</span>
              <span className="veldor-mod-cache">Actions</span>
            </th>
          </tr>
        </thead>
        <tbody ref={fenetre.corps}>
          <EspaceLignes hauteur={fenetre.espaceAvant} colonnes={colonnes.length + 2} />
          {fiches.slice(fenetre.debut, fenetre.fin).map((fiche) => (
            <tr key={fiche.id} className={selection.has(fiche.id) ? "veldor-ligne-cochee" : undefined}>
              <td className="veldor-col-selection">
                <input
                  type="checkbox"
                  checked={selection.has(fiche.id)}
                  aria-label={`Sélectionner ${libelleFiche(fiche)}`}
                  onChange={(e) => props.onCocher(fiche.id, e.target.checked)}
                />
              </td>
              {colonnes.map((colonne, index) => {
                const texte = texteValeur(champ(colonne.cle), fiche[colonne.cle], devise);
                return (
                  <td
                    key={colonne.cle}
                    className="veldor-cellule-telephone"
                    style={{ textAlign: colonne.align }}
                    title={colonne.type === "statut" ? undefined : texte}
                    onClick={() => props.onOuvrir(fiche)}
                  >
                    <span className="veldor-cellule-texte">
                      {index === 0 && fiche.est_exemple === true && <BadgeExemple court />}
                      <ValeurCellule champ={champ(colonne.cle)} valeur={fiche[colonne.cle]} devise={devise} petit />
                      {index === 0 && <BadgeTrombone nombre={props.piecesJointes.get(fiche.id)} />}
                    </span>
                  </td>
                );
              })}
              <td className="veldor-col-menu">
                <button
                  type="button"
                  className="veldor-mod-bouton-menu"
                  aria-label={`Actions pour ${libelleFiche(fiche)}`}
                  onClick={() => props.onActions(fiche)}
                >
                  ⋮
                </button>
              </td>
            </tr>
          ))}
          <EspaceLignes hauteur={fenetre.espaceApres} colonnes={colonnes.length + 2} />
        </tbody>
        {totaux && (
          <tfoot>
            <tr className="veldor-ligne-totaux">
              <td />
              {colonnes.map((colonne, index) => (
                <td key={colonne.cle} style={{ textAlign: colonne.align }}>
                  {index === 0 ? `Total (${fiches.length})` : colonne.estMontant ? formaterMontant(totaux[colonne.cle], devise) : ""}
                </td>
              ))}
              <td />
            </tr>
          </tfoot>
        )}
      </table>
    </div>
  );
}
