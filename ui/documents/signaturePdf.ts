// The signature block at the foot of a document: place and date, function,
// the imported signature and stamp or room to sign by hand, and the signatory.
import { BLEU } from "./tableauPdf";
import type { ContenuPdf, NoeudPdf, StructureDocument } from "./types";

const VILLE_VIDE = "________";
const FONCTION_PAR_DEFAUT = "Le Responsable";

const rempli = (texte: string | undefined): string => (texte ?? "").trim();

/** "Fait à {city}, le {date}", with a line to fill in when no city is set. */
export function lieuEtDate(structure: StructureDocument, date: string): string {
  return `Fait à ${rempli(structure.villeSignature) || VILLE_VIDE}, le ${date}`;
}

export function fonctionSignataire(structure: StructureDocument): string {
  return rempli(structure.signataireFonction) || FONCTION_PAR_DEFAUT;
}

/** Courtesy title and name, empty parts left out. */
export function nomSignataire(structure: StructureDocument): string {
  return [structure.signataireTitre, structure.signataireNom].map(rempli).filter(Boolean).join(" ");
}

/** The signature and stamp images to apply, each only when switched on and present. */
export function imagesApposees(structure: StructureDocument): { signature?: string; cachet?: string } {
  return {
    ...(structure.apposerSignature && structure.signatureDataUrl ? { signature: structure.signatureDataUrl } : {}),
    ...(structure.apposerCachet && structure.cachetDataUrl ? { cachet: structure.cachetDataUrl } : {}),
  };
}

function images(signature: string | undefined, cachet: string | undefined): NoeudPdf[] {
  const centrees: NoeudPdf[] = [];
  if (signature) centrees.push({ width: "auto", stack: [{ image: signature, fit: [105, 64] }] });
  if (cachet) centrees.push({ width: "auto", stack: [{ image: cachet, fit: [72, 72] }] });
  // Equal free columns on both sides keep the pictures centred in the block.
  return [
    { columns: [{ width: "*", text: "" }, ...centrees, { width: "*", text: "" }], columnGap: 8, margin: [0, 2, 0, 6] },
    { text: "Signature importée", fontSize: 7, italics: true, color: "#64748B", margin: [0, 0, 0, 4] },
  ];
}

export function signaturePdf(structure: StructureDocument, date: string): NoeudPdf {
  const { signature, cachet } = imagesApposees(structure);
  const signataire = nomSignataire(structure);
  const bloc: ContenuPdf[] = [
    { text: lieuEtDate(structure, date), fontSize: 8.5, color: "#475569", margin: [0, 0, 0, 5] },
    { text: fonctionSignataire(structure), fontSize: 10, bold: true, margin: [0, 0, 0, 8] },
    ...(signature || cachet
      ? images(signature, cachet)
      : [{ text: "Signature et cachet", fontSize: 8, color: "#5A6070", margin: [0, 18, 0, 32] } satisfies NoeudPdf]),
    ...(signataire ? [{ text: signataire, fontSize: 10, bold: true, color: BLEU } satisfies NoeudPdf] : []),
  ];
  return {
    unbreakable: true,
    margin: [0, 22, 0, 0],
    columns: [
      { width: "*", text: "" },
      { width: 240, stack: bloc, alignment: "center" },
    ],
  };
}
