// The same document as an HTML page for the engine's print dialog. Every text
// is escaped; pictures go in only as inline image data.
import { PADDING_ECRAN } from "../disposition";
import { gabaritPage, libelleFormatDocument, orientationValide } from "./gabarit";
import { lignesMeta, logoAffiche } from "./definitionPdf";
import { estImageIntegree } from "./imagesDocument";
import { fonctionSignataire, imagesApposees, lieuEtDate, nomSignataire } from "./signaturePdf";
import type { AlignementResolu, DescriptionDocument, Orientation } from "./types";

function echapperHtml(texte: string): string {
  return texte.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

function image(adresse: string | undefined, style: string): string {
  return estImageIntegree(adresse) ? `<img src="${echapperHtml(adresse)}" alt="" style="${style}">` : "";
}

function feuilleDeStyle(orientation: Orientation): string {
  const paysage = orientation === "landscape";
  return `@page { size: A4 ${orientation}; margin: ${gabaritPage(orientation).margeCssMm}mm; }
body { font-family: Inter, Arial, sans-serif; color: #111318; background: #fff; margin: 0; padding: 0;
  -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.bande { height: 5px; background: linear-gradient(to right, #1D3F91 74%, #E8A808 74%); margin-bottom: 10px; }
.hdr { display: grid; grid-template-columns: 1fr auto 1fr; gap: 14px; align-items: center; padding-bottom: 12px;
  border-bottom: 2px solid #1D3F91; margin-bottom: 16px; }
.org { font-weight: 800; color: #1D3F91; font-size: 15px; }
.meta { text-align: right; font-size: 11.5px; color: #334155; white-space: pre-line; }
h1 { text-align: center; font-size: 16px; text-transform: uppercase; margin: 0 0 14px; }
table { width: 100%; border-collapse: collapse; border: 1pt solid #64748B; font-size: ${paysage ? 11 : 12}px; table-layout: auto; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
thead th { background: #1D3F91; color: #fff; padding: 6px 7px; border: 0.75pt solid #93A8D8; overflow-wrap: anywhere; }
tbody td { padding: 6px 7px; border: 0.75pt solid #94A3B8; overflow-wrap: anywhere; }
tbody tr:nth-child(even) td { background: #F8FAFC; }
tr.tot td { background: #E4E7EC; }
.sign { margin-top: 24px; margin-left: auto; width: 270px; text-align: center; font-size: 12px;
  break-inside: avoid; page-break-inside: avoid; }
.ftr { margin-top: 20px; padding-top: 8px; border-top: 1px solid #CBD5E1; display: flex;
  justify-content: space-between; font-size: 10.5px; color: #5A6070; }`;
}

function styleCellule(alignement: AlignementResolu | undefined, repliH: string | undefined, repliPad: string): string {
  const pad = alignement ? PADDING_ECRAN[alignement.pad] : repliPad;
  return `text-align:${alignement?.h ?? repliH ?? "left"};vertical-align:${alignement?.v ?? "middle"};padding:${pad}`;
}

function tableau(description: DescriptionDocument): string {
  const { entetes, lignes, ligneTotaux, alignements } = description;
  if (entetes.length === 0) return "";
  const padTableau = PADDING_ECRAN[description.densiteTableau ?? "normal"];
  const entete = entetes
    .map((texte, c) => {
      const style = styleCellule(description.alignementsEntetes?.[c], alignements[c], padTableau);
      return `<th style="${style}">${echapperHtml(texte)}</th>`;
    })
    .join("");
  const corps = lignes
    .map((ligne, r) => {
      const cellules = entetes.map((_, c) => {
        const style = styleCellule(description.alignementsCellules?.[r]?.[c], alignements[c], padTableau);
        return `<td style="${style}">${echapperHtml(ligne[c] ?? "")}</td>`;
      });
      return `<tr>${cellules.join("")}</tr>`;
    })
    .join("\n");
  const totaux = ligneTotaux
    ? `<tr class="tot">${entetes
        .map((_, c) => {
          const style = `text-align:${alignements[c] ?? "left"};vertical-align:middle;padding:${padTableau}`;
          return `<td style="${style}"><strong>${echapperHtml(ligneTotaux[c] ?? "")}</strong></td>`;
        })
        .join("")}</tr>`
    : "";
  return `<table><thead><tr>${entete}</tr></thead><tbody>\n${corps}\n${totaux}</tbody></table>`;
}

function blocSignature(description: DescriptionDocument): string {
  const { structure } = description;
  const { signature, cachet } = imagesApposees(structure);
  const signataire = nomSignataire(structure);
  const images =
    signature || cachet
      ? `<div style="display:flex;justify-content:center;align-items:center;gap:12px;margin:8px 0">` +
        image(signature, "max-height:66px;max-width:130px;object-fit:contain") +
        image(cachet, "max-height:76px;max-width:76px;object-fit:contain") +
        `</div><div style="font-size:10px;color:#64748B;font-style:italic">Signature importée</div>`
      : `<div style="font-size:11px;color:#64748B;margin:26px 0 34px">Signature et cachet</div>`;
  return `<div class="sign">
<div>${echapperHtml(lieuEtDate(structure, description.dateDocument))}</div>
<div style="font-weight:700;margin-top:4px">${echapperHtml(fonctionSignataire(structure))}</div>
${images}
${signataire ? `<div style="font-weight:800;color:#1D3F91;margin-top:6px">${echapperHtml(signataire)}</div>` : ""}
</div>`;
}

/** The print page of a document, a whole HTML document. */
export function pageImpression(description: DescriptionDocument): string {
  const orientation = orientationValide(description.orientation);
  const { structure } = description;
  return `<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>${echapperHtml(description.titre)}</title>
<style>
${feuilleDeStyle(orientation)}
</style>
</head>
<body>
<div class="bande"></div>
<div class="hdr">
<div class="org">${echapperHtml(structure.nomOrganisme)}</div>
<div>${image(logoAffiche(structure), "display:block;max-height:54px;max-width:110px;object-fit:contain")}</div>
<div class="meta">${echapperHtml(lignesMeta(description).join("\n"))}</div>
</div>
<h1>${echapperHtml(description.titre)}</h1>
${tableau(description)}
${description.signable ? blocSignature(description) : ""}
<div class="ftr"><span></span><span>${libelleFormatDocument(orientation)} · Page 1 / 1</span></div>
</body>
</html>
`;
}
