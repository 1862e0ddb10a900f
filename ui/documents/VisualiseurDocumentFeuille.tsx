import type { CSSProperties, Ref } from "react";
import { PADDING_ECRAN } from "../disposition";
import { logoAffiche, titreEnCapitales } from "./definitionPdf";
import { orientationValide } from "./gabarit";
import { fonctionSignataire, imagesApposees, lieuEtDate, nomSignataire } from "./signaturePdf";
import type { AlignementHorizontal, AlignementResolu, DescriptionDocument, TypeDocument } from "./types";
import { TAILLE_NOMINALE } from "./VisualiseurDocumentMesures";
import { lignesMetaFeuille, piedFeuille, sousTitreFeuille, type FeuilleVisualisee } from "./VisualiseurDocumentFeuilles";

interface ProprietesFeuille {
  description: DescriptionDocument;
  typeDocument: TypeDocument;
  feuille: FeuilleVisualisee;
  numero: number;
  total: number;
  ref?: Ref<HTMLDivElement>;
}

/** Alignment and padding of a header or body cell, as in the PDF. */
function styleCellule(
  alignement: AlignementResolu | undefined,
  repli: AlignementHorizontal | undefined,
  description: DescriptionDocument,
): CSSProperties {
  return {
    textAlign: alignement?.h ?? repli ?? "left",
    verticalAlign: alignement?.v ?? "middle",
    padding: PADDING_ECRAN[alignement?.pad ?? description.densiteTableau ?? "normal"],
  };
}

function Signature({ description }: { description: DescriptionDocument }) {
  const { structure, dateDocument } = description;
  const { signature, cachet } = imagesApposees(structure);
  return (
    <div className="veldor-visu-signature">
      <div className="veldor-visu-signature-lieu">{lieuEtDate(structure, dateDocument)}</div>
      <div className="veldor-visu-signature-fonction">{fonctionSignataire(structure)}</div>
      {signature || cachet ? (
        <>
          <div className="veldor-visu-signature-images">
            {signature && <img src={signature} alt="" className="veldor-visu-signature-image" />}
            {cachet && <img src={cachet} alt="" className="veldor-visu-cachet-image" />}
          </div>
          <div className="veldor-visu-signature-importee">Signature importée</div>
        </>
      ) : (
        <div className="veldor-visu-signature-vide">Signature et cachet</div>
      )}
      {structure.signataireNom.trim() !== "" && <div className="veldor-visu-signataire">{nomSignataire(structure)}</div>}
    </div>
  );
}

function Tableau({ description, typeDocument, feuille }: Omit<ProprietesFeuille, "numero" | "total" | "ref">) {
  const { entetes, alignements } = description;
  // In a record sheet the first and third columns hold the field labels.
  const estLibelle = (colonne: number) => typeDocument === "fiche" && (colonne === 0 || colonne === 2);
  return (
    <table className="veldor-visu-tableau">
      <thead>
        <tr>
          {entetes.map((entete, c) => (
            <th key={c} style={styleCellule(description.alignementsEntetes?.[c], alignements[c], description)}>
              {entete}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {feuille.lignes.map((ligne, r) => (
          <tr key={feuille.premiereLigne + r}>
            {entetes.map((_, c) => (
              <td
                key={c}
                className={estLibelle(c) ? "veldor-visu-libelle" : undefined}
                style={styleCellule(feuille.alignementsCellules[r]?.[c], alignements[c], description)}
              >
                {ligne[c] ?? ""}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
      {feuille.ligneTotaux && (
        <tfoot>
          <tr>
            {entetes.map((_, c) => (
              <td
                key={c}
                style={{
                  textAlign: alignements[c] ?? (c === 0 ? "left" : "right"),
                  padding: PADDING_ECRAN[description.densiteTableau ?? "normal"],
                }}
              >
                {feuille.ligneTotaux?.[c] ?? ""}
              </td>
            ))}
          </tr>
        </tfoot>
      )}
    </table>
  );
}

/** One A4 sheet drawn at its nominal size; the viewer scales it. */
export function VisualiseurDocumentFeuille({ description, typeDocument, feuille, numero, total, ref }: ProprietesFeuille) {
  const { structure, orientation } = description;
  const logo = logoAffiche(structure);
  const sens = orientationValide(orientation);
  const { largeur, hauteur } = TAILLE_NOMINALE[sens];
  return (
    <div
      ref={ref}
      className={sens === "landscape" ? "veldor-visu-feuille veldor-visu-feuille-paysage" : "veldor-visu-feuille"}
      style={{ width: largeur, minHeight: hauteur }}
    >
      <div className="veldor-visu-bande" />
      <header className="veldor-visu-entete">
        <div>
          <div className="veldor-visu-organisme">{structure.nomOrganisme}</div>
          {structure.niveaux
            .filter((niveau) => niveau.trim() !== "")
            .map((niveau, i) => (
              <div key={i} className="veldor-visu-niveau">
                {niveau}
              </div>
            ))}
        </div>
        <div className="veldor-visu-logo">{logo && <img src={logo} alt="" />}</div>
        <div className="veldor-visu-meta">{lignesMetaFeuille(description).join("\n")}</div>
      </header>
      <h2 className="veldor-visu-titre">{titreEnCapitales(description.titre)}</h2>
      <p className="veldor-visu-sous-titre">{sousTitreFeuille(orientation, description.entetes.length)}</p>
      {description.entetes.length > 0 && <Tableau description={description} typeDocument={typeDocument} feuille={feuille} />}
      {feuille.signature && <Signature description={description} />}
      <div className="veldor-visu-ressort" />
      <footer className="veldor-visu-pied">
        <span>{structure.nomOrganisme}</span>
        <strong>{piedFeuille(orientation, numero, total)}</strong>
      </footer>
    </div>
  );
}
