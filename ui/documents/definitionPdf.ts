// The PDF writer's definition of a table document: colour band, header with
// the organisation and its logo, double rule, title, table, signature, footer.
import { NOM_APPLICATION } from "../socle/identite";
import { gabaritPage, libelleFormatDocument, orientationValide } from "./gabarit";
import { signaturePdf } from "./signaturePdf";
import { BLEU, tableauPdf } from "./tableauPdf";
import type { ContenuPdf, DefinitionPdf, DescriptionDocument, NoeudPdf, StructureDocument } from "./types";

const JAUNE = "#E8A808";
const ENCRE = "#111318";
const GRIS_PIED = "#5A6070";
/** Share of the colour band drawn in blue; the rest is yellow. */
const PART_BLEUE = 0.74;

/** Non-empty lines of a multi-line text. */
const lignesRemplies = (texte: string | undefined): string[] =>
  (texte ?? "").split(/\r?\n/).filter((ligne) => ligne.trim() !== "");

export const titreEnCapitales = (titre: string): string => titre.toLocaleUpperCase("fr-FR");

/** The organisation logo, only when it is switched on and imported. */
export function logoAffiche(structure: StructureDocument): string | undefined {
  return structure.afficherLogo && structure.logoDataUrl ? structure.logoDataUrl : undefined;
}

/** Right-hand header lines: mentions, reference, date. */
export function lignesMeta(description: DescriptionDocument): string[] {
  return [
    ...lignesRemplies(description.structure.mentionsDroite),
    ...(description.reference ? [`Réf. : ${description.reference}`] : []),
    `Date : ${description.dateDocument}`,
  ];
}

function bandeCouleur(largeur: number): NoeudPdf {
  const bleu = Math.round(PART_BLEUE * largeur);
  return {
    canvas: [
      { type: "rect", x: 0, y: 0, w: bleu, h: 5, color: BLEU },
      { type: "rect", x: bleu, y: 0, w: largeur - bleu, h: 5, color: JAUNE },
    ],
    margin: [0, 0, 0, 10],
  };
}

function enTete(description: DescriptionDocument): NoeudPdf {
  const { structure } = description;
  const logo = logoAffiche(structure);
  return {
    columnGap: 10,
    margin: [0, 0, 0, 10],
    columns: [
      {
        width: "*",
        stack: [structure.nomOrganisme, ...lignesRemplies(structure.niveaux.join("\n"))],
        fontSize: 9.5,
        bold: true,
        color: BLEU,
        alignment: "left",
      },
      { width: 108, stack: logo ? [{ image: logo, fit: [96, 54], alignment: "center" }] : [] },
      { width: "*", stack: lignesMeta(description), fontSize: 8.5, color: "#334155", alignment: "right" },
    ],
  };
}

function doubleFilet(largeur: number): NoeudPdf {
  return {
    canvas: [
      { type: "line", x1: 0, y1: 0, x2: largeur, y2: 0, lineWidth: 1.5, lineColor: BLEU },
      { type: "line", x1: 0, y1: 3, x2: largeur, y2: 3, lineWidth: 0.8, lineColor: JAUNE },
    ],
    margin: [0, 0, 0, 14],
  };
}

/** "A4 Portrait · Page 2 sur 3". */
function textePiedDePage(description: Pick<DescriptionDocument, "orientation">, page: number, pages: number) {
  return `${libelleFormatDocument(description.orientation)} · Page ${page} sur ${pages}`;
}

export function definitionPdf(description: DescriptionDocument): DefinitionPdf {
  const orientation = orientationValide(description.orientation);
  const { largeurUtilePt, margePt, taillePolicePt } = gabaritPage(orientation);
  const content: ContenuPdf[] = [
    bandeCouleur(largeurUtilePt),
    enTete(description),
    doubleFilet(largeurUtilePt),
    { text: titreEnCapitales(description.titre), style: "titre", alignment: "center", margin: [0, 0, 0, 12] },
    ...(description.entetes.length > 0 ? [tableauPdf(description)] : []),
    ...(description.signable ? [signaturePdf(description.structure, description.dateDocument)] : []),
  ];
  return {
    pageSize: "A4",
    pageOrientation: orientation,
    pageMargins: [margePt, margePt, margePt, 42],
    defaultStyle: { font: "Roboto", fontSize: taillePolicePt, color: ENCRE },
    styles: { titre: { fontSize: 13.5, bold: true, color: ENCRE } },
    info: { title: description.titre, creator: NOM_APPLICATION, producer: NOM_APPLICATION },
    content,
    footer: (page, pages) => ({
      margin: [margePt, 8, margePt, 16],
      fontSize: 7.5,
      color: GRIS_PIED,
      columns: [
        { width: "*", text: "" },
        { width: "auto", text: textePiedDePage({ orientation }, page, pages), alignment: "right" },
      ],
    }),
  };
}
