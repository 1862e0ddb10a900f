import { memo, useMemo, useRef, type MouseEvent } from "react";
import { estChampMontant, type DefinitionChamp, type Fiche } from "../catalogue";
import { Icone } from "../socle/Icone";
import {
  alignementCellule,
  LIGNE_ENTETE,
  libelleFiche,
  styleCellule,
  type CibleAlignement,
  type PreferencesAlignement,
} from "../disposition";
import type { ProprietesTableau } from "./tableau";
import type { EtatTri } from "./tri";
import { EspaceLignes } from "./EspaceLignes";
import { BadgeExemple, BadgeTrombone, ValeurCellule } from "./ValeurCellule";

const NOMBRE_COLONNES_LARGES = 6;

export interface ProprietesTableauLarge extends ProprietesTableau {
  preferences: PreferencesAlignement;
  modeAlignement: boolean;
  cible: CibleAlignement | null;
  peutEcrire: boolean;
  /** Restores the sort that a double click's first click changed. */
  onTriRetabli: (tri: EtatTri) => void;
  /** A header or cell chosen as alignment target; `activer` turns alignment mode on. */
  onCible: (cible: CibleAlignement, activer: boolean) => void;
  onModifier: (fiche: Fiche) => void;
}

interface Colonne {
  cle: string;
  champ: DefinitionChamp | undefined;
  numerique: boolean;
}

const estCible = (cible: CibleAlignement | null, idFiche: string, cle: string): boolean =>
  cible !== null && cible.idFiche === idFiche && cible.cle === cle;

interface ProprietesLigne extends Pick<ProprietesTableauLarge, "devise" | "preferences" | "modeAlignement" | "peutEcrire" | "onCible" | "onCocher" | "onOuvrir" | "onModifier"> {
  fiche: Fiche;
  colonnes: readonly Colonne[];
  coche: boolean;
  nombrePieces: number | undefined;
  /** The key of the targeted cell in this row, if any. */
  cleCible: string | null;
}

// One row; memoised so that ticking a box or typing a search does not redraw thousands of rows.
const LigneLarge = memo(function LigneLarge(props: ProprietesLigne) {
  const { fiche, colonnes, coche, cleCible, devise, preferences, modeAlignement, peutEcrire } = props;
  const nom = libelleFiche(fiche);
  return (
    <tr className={coche ? "veldor-ligne-cochee" : undefined}>
      <td className="veldor-col-selection">
        <input
          type="checkbox"
          checked={coche}
          aria-label={`Sélectionner ${nom}`}
          onChange={(e) => props.onCocher(fiche.id, e.target.checked)}
        />
      </td>
      {colonnes.map(({ cle, champ, numerique }, index) => (
        <td
          key={cle}
          className={[index === 0 ? "veldor-col-premiere" : "", cleCible === cle ? "veldor-cellule-cible" : ""].join(" ").trim() || undefined}
          style={styleCellule(alignementCellule(preferences, fiche.id, cle, champ?.type ?? "texte"), numerique)}
          onClick={() => modeAlignement && props.onCible({ idFiche: fiche.id, cle }, false)}
          onDoubleClick={() => props.onCible({ idFiche: fiche.id, cle }, true)}
        >
          {index === 0 && fiche.est_exemple === true && <BadgeExemple />}
          <ValeurCellule champ={champ} valeur={fiche[cle]} devise={devise} />
          {index === 0 && <BadgeTrombone nombre={props.nombrePieces} />}
        </td>
      ))}
      <td className="veldor-col-actions">
        <span className="veldor-actions-ligne">
          <button type="button" className="veldor-mod-bouton veldor-mod-bouton-petit" onClick={() => props.onOuvrir(fiche)}>
            Ouvrir
          </button>
          {peutEcrire && (
            <button
              type="button"
              className="veldor-mod-bouton veldor-mod-bouton-petit veldor-mod-bouton-icone"
              title="Modifier"
              aria-label="Modifier"
              onClick={() => props.onModifier(fiche)}
            >
              <Icone nom="crayon" taille={16} />
            </button>
          )}
        </span>
      </td>
    </tr>
  );
});

/** The full table: selection, the first six list columns, sorting headers and the actions. */
export function TableauLarge(props: ProprietesTableauLarge) {
  const { config, fiches, selection, tri, preferences, modeAlignement, cible, fenetre } = props;
  const triAvantClic = useRef<EtatTri>(tri);
  const colonnes = useMemo<Colonne[]>(
    () =>
      config.colonnes.slice(0, NOMBRE_COLONNES_LARGES).map((cle) => {
        const champ = config.champs.find((candidat) => candidat.cle === cle);
        return { cle, champ, numerique: champ !== undefined && estChampMontant(champ.cle, champ.type) };
      }),
    [config],
  );
  const toutCoche = fiches.length > 0 && fiches.every((fiche) => selection.has(fiche.id));

  const cliquerEntete = (evenement: MouseEvent, cle: string) => {
    if (modeAlignement) return props.onCible({ idFiche: LIGNE_ENTETE, cle }, false);
    // The second click of a double click belongs to the double click.
    if (evenement.detail > 1) return;
    triAvantClic.current = tri;
    props.onTri(cle);
  };

  const doubleCliquerEntete = (cle: string) => {
    if (!modeAlignement) props.onTriRetabli(triAvantClic.current);
    props.onCible({ idFiche: LIGNE_ENTETE, cle }, true);
  };

  return (
    <div className="veldor-tableau-cadre">
      <table className="veldor-tableau">
        <thead>
          <tr>
            <th className="veldor-col-selection">
              <input type="checkbox" checked={toutCoche} aria-label="Tout sélectionner" onChange={props.onToutCocher} />
            </th>
            {colonnes.map(({ cle, champ, numerique }, index) => (
              <th
                key={cle}
                scope="col"
                className={[index === 0 ? "veldor-col-premiere" : "", estCible(cible, LIGNE_ENTETE, cle) ? "veldor-cellule-cible" : ""].join(" ").trim() || undefined}
                // Headers may wrap: a long label must not widen a column of short figures.
                style={{ ...styleCellule(alignementCellule(preferences, LIGNE_ENTETE, cle, champ?.type ?? "texte"), numerique), whiteSpace: "normal" }}
                title={modeAlignement ? "Cliquer pour aligner cette colonne" : "Cliquer pour trier (double-clic pour aligner)"}
                aria-sort={tri.colonne === cle ? (tri.sens === "asc" ? "ascending" : "descending") : undefined}
                onClick={(e) => cliquerEntete(e, cle)}
                onDoubleClick={() => doubleCliquerEntete(cle)}
              >
                {champ?.libelle ?? cle}
                {tri.colonne === cle ? (tri.sens === "asc" ? " [A-Z]" : " [Z-A]") : ""}
              </th>
            ))}
            <th className="veldor-col-actions" scope="col">
              Actions
            </th>
          </tr>
        </thead>
        <tbody ref={fenetre.corps}>
          <EspaceLignes hauteur={fenetre.espaceAvant} colonnes={colonnes.length + 2} />
          {fiches.slice(fenetre.debut, fenetre.fin).map((fiche) => (
            <LigneLarge
              key={fiche.id}
              fiche={fiche}
              colonnes={colonnes}
              coche={selection.has(fiche.id)}
              nombrePieces={props.piecesJointes.get(fiche.id)}
              cleCible={cible?.idFiche === fiche.id ? cible.cle : null}
              devise={props.devise}
              preferences={preferences}
              modeAlignement={modeAlignement}
              peutEcrire={props.peutEcrire}
              onCible={props.onCible}
              onCocher={props.onCocher}
              onOuvrir={props.onOuvrir}
              onModifier={props.onModifier}
            />
          ))}
          <EspaceLignes hauteur={fenetre.espaceApres} colonnes={colonnes.length + 2} />
        </tbody>
      </table>
    </div>
  );
}
