// The two training titles as A4 PDF: the certificate of one module passed,
// and the diploma of the whole training, signed and stamped by the publisher.
import { NOM_APPLICATION, VERSION_APPLICATION } from "../socle/identite";
import { IDENTITE_TITRES, type IdentiteTitres } from "./identiteTitres";
import { pdfEnBase64 } from "./moteurPdf";
import { sauverFichier } from "./sauverFichier";
import type { CellulePdf, DefinitionPdf, NoeudPdf, ResultatExportPdf } from "./types";

export type TypeTitre = "diplome" | "certificat";

export interface ValeursTitreFormation {
  typeTitre: TypeTitre;
  apprenant: string;
  /** Certificate only. */
  moduleNom?: string;
  /** Certificate only, out of 20. */
  note?: number;
  reference: string;
  /** "JJ/MM/AAAA". */
  dateReussite: string;
  /** "JJ/MM/AAAA". */
  dateDelivrance: string;
}

export type ResultatTitreFormation = ResultatExportPdf;

const BLEU = "#1D3F91";
const JAUNE = "#E8A808";
const ENCRE = "#111318";
const LARGEUR_UTILE = 523;
/** Pass mark of a module's evaluation, out of 20. */
export const SEUIL_REUSSITE = 14;
const NOMBRE_MODULES = 5;

const applicationVersionnee = `${NOM_APPLICATION} (v${VERSION_APPLICATION})`;

export interface TextesTitre {
  titre: string;
  declaration: string;
  /** Label and value of each row of the table. */
  tableau: [string, string][];
  nomFichier: string;
}

/** Every text of a title that depends on its values. */
export function textesTitreFormation(valeurs: ValeursTitreFormation, identite: IdentiteTitres = IDENTITE_TITRES): TextesTitre {
  const { apprenant, reference, dateReussite, dateDelivrance } = valeurs;
  const dates: [string, string] = ["Date de réussite / Date de délivrance", `${dateReussite} / ${dateDelivrance}`];
  if (valeurs.typeTitre === "diplome") {
    return {
      titre: "DIPLÔME OFFICIEL VELDOR DE FIN DE FORMATION",
      declaration: `${identite.nomEditeur} certifie que ${apprenant} a complété et réussi avec succès l'ensemble des ${NOMBRE_MODULES} modules de la formation officielle à l'utilisation de l'application métier ${applicationVersionnee}.`,
      tableau: [
        ["Application métier", applicationVersionnee],
        ["Parcours validé", `Intégralité des ${NOMBRE_MODULES} modules métier`],
        dates,
      ],
      nomFichier: `Diplome-VELDOR-${reference}.pdf`,
    };
  }
  const moduleNom = valeurs.moduleNom ?? "";
  const note = String(valeurs.note ?? 0);
  return {
    titre: "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE",
    declaration: `${identite.nomEditeur} certifie que ${apprenant} a réussi avec succès le module « ${moduleNom} » de la formation officielle à l'utilisation de ${NOM_APPLICATION}, avec la note vérifiée de ${note}/20 (seuil requis : ${SEUIL_REUSSITE}/20).`,
    tableau: [
      ["Application métier", applicationVersionnee],
      ["Module validé", `${moduleNom} — Note ${note}/20`],
      dates,
    ],
    nomFichier: `Certificat-VELDOR-${reference}.pdf`,
  };
}

function enTete(valeurs: ValeursTitreFormation, identite: IdentiteTitres): NoeudPdf {
  return {
    margin: [0, 0, 0, 14],
    columns: [
      {
        width: "*",
        stack: [
          { text: identite.nomEditeur, bold: true, fontSize: 16, color: BLEU },
          { text: identite.slogan, italics: true, fontSize: 8.5, color: "#475569" },
          { text: `WhatsApp officiel : ${identite.numeroSupport}`, fontSize: 8.5, color: "#334155", margin: [0, 3, 0, 0] },
        ],
      },
      { width: 130, stack: [{ image: identite.logo, fit: [120, 60], alignment: "center" }] },
      {
        width: "*",
        alignment: "right",
        stack: [
          { text: `Réf. : ${valeurs.reference}`, bold: true, fontSize: 9 },
          { text: `Réussite : ${valeurs.dateReussite}`, fontSize: 8.5, color: "#334155" },
          { text: `Délivré le : ${valeurs.dateDelivrance}`, fontSize: 8.5, color: "#334155" },
        ],
      },
    ],
  };
}

function tableau(lignes: [string, string][]): NoeudPdf {
  const body: CellulePdf[][] = lignes.map(([libelle, valeur]) => [
    { text: libelle, bold: true, fillColor: "#F8FAFC" },
    { text: valeur },
  ]);
  return {
    margin: [24, 0, 24, 28],
    table: { widths: ["*", "*"], body },
    layout: {
      hLineWidth: () => 0.75,
      vLineWidth: () => 0.75,
      hLineColor: () => "#94A3B8",
      vLineColor: () => "#94A3B8",
      paddingLeft: () => 8,
      paddingRight: () => 8,
      paddingTop: () => 6,
      paddingBottom: () => 6,
    },
  };
}

function signature(valeurs: ValeursTitreFormation, identite: IdentiteTitres): NoeudPdf {
  return {
    unbreakable: true,
    columns: [
      { width: "*", text: "" },
      {
        width: 270,
        alignment: "center",
        stack: [
          { text: `Fait à ${identite.villeDelivrance}, le ${valeurs.dateDelivrance}`, fontSize: 9, color: "#475569", margin: [0, 0, 0, 4] },
          { text: `POUR ${identite.nomEditeur}`, bold: true, fontSize: 8.5, color: BLEU },
          { text: identite.fonctionSignataire, bold: true, fontSize: 12, color: ENCRE, margin: [0, 2, 0, 8] },
          {
            // Free columns on both sides keep the two pictures centred.
            columns: [
              { width: "*", text: "" },
              { width: "auto", image: identite.signature, fit: [118, 76] },
              { width: "auto", image: identite.cachet, fit: [94, 94] },
              { width: "*", text: "" },
            ],
            columnGap: 10,
            margin: [0, 0, 0, 8],
          },
          {
            // Left aligned: the writer would otherwise centre the line's own extent and shift it.
            canvas: [{ type: "line", x1: 20, y1: 0, x2: 250, y2: 0, lineWidth: 1.2, lineColor: JAUNE }],
            alignment: "left",
            margin: [0, 0, 0, 6],
          },
          { text: identite.nomSignataire, bold: true, fontSize: 11.5, color: BLEU },
        ],
      },
    ],
  };
}

/** The PDF writer's definition of a certificate or a diploma. */
export function definitionTitreFormation(
  valeurs: ValeursTitreFormation,
  identite: IdentiteTitres = IDENTITE_TITRES,
): DefinitionPdf {
  const textes = textesTitreFormation(valeurs, identite);
  const bleu = 390;
  return {
    pageSize: "A4",
    pageOrientation: "portrait",
    pageMargins: [36, 32, 36, 40],
    defaultStyle: { font: "Roboto", fontSize: 10, color: ENCRE },
    info: { title: textes.titre, author: identite.nomEditeur, creator: NOM_APPLICATION, producer: NOM_APPLICATION },
    content: [
      {
        canvas: [
          { type: "rect", x: 0, y: 0, w: bleu, h: 8, color: BLEU },
          { type: "rect", x: bleu, y: 0, w: LARGEUR_UTILE - bleu, h: 8, color: JAUNE },
        ],
        margin: [0, 0, 0, 16],
      },
      enTete(valeurs, identite),
      {
        canvas: [
          { type: "line", x1: 0, y1: 0, x2: LARGEUR_UTILE, y2: 0, lineWidth: 1.8, lineColor: BLEU },
          { type: "line", x1: 0, y1: 3, x2: LARGEUR_UTILE, y2: 3, lineWidth: 0.9, lineColor: JAUNE },
        ],
        margin: [0, 0, 0, 26],
      },
      { text: textes.titre, alignment: "center", bold: true, fontSize: 17, color: BLEU, margin: [0, 0, 0, 14] },
      { text: "Décerné à", alignment: "center", fontSize: 11, color: "#5A6070", margin: [0, 0, 0, 6] },
      { text: valeurs.apprenant, alignment: "center", bold: true, fontSize: 20, color: ENCRE, margin: [0, 0, 0, 18] },
      { text: textes.declaration, alignment: "center", fontSize: 11.5, lineHeight: 1.5, margin: [24, 0, 24, 24] },
      tableau(textes.tableau),
      signature(valeurs, identite),
    ],
    footer: (page, pages) => ({
      margin: [36, 8, 36, 14],
      fontSize: 7.5,
      color: "#5A6070",
      columns: [
        { width: "*", text: `${identite.nomEditeur} — ${identite.slogan} · ${identite.numeroSupport}` },
        { width: "auto", text: `Réf. ${valeurs.reference} · Page ${page} / ${pages}`, alignment: "right" },
      ],
    }),
  };
}

/**
 * Makes the title's PDF and saves it (not opened). Never raises: a failure
 * of the PDF writer comes back as the message, for the training screen to show.
 */
export async function genererTitreFormation(valeurs: ValeursTitreFormation): Promise<ResultatTitreFormation> {
  const definition = definitionTitreFormation(valeurs);
  try {
    const base64 = await pdfEnBase64(definition);
    const sauvegarde = await sauverFichier(textesTitreFormation(valeurs).nomFichier, "application/pdf", base64, false);
    return { ...sauvegarde, definition };
  } catch (erreur) {
    return { ok: false, message: `Erreur export PDF : ${erreur instanceof Error ? erreur.message : String(erreur)}`, definition };
  }
}
