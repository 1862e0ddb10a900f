// Page entry for the document tests in real Chromium: the same documents code
// as the application, built the same way (the PDF writer in its own chunks).
import { catalogueModules, type DefinitionModule } from "../../../ui/catalogue";
import { construireDocument, exporterPdf, genererPdfBase64, imprimerDocument } from "../../../ui/documents";
import { structurePourPdf } from "../../../ui/documents/imagesDocument";
import { fusionnerStructure } from "../../../ui/socle/structure";

const [module1] = catalogueModules as [DefinitionModule];

function etat(structure: Record<string, unknown> = {}, titre = "État — Vœux") {
  const fiches = module1.exemples.map((exemple, i) => ({ ...exemple, id: `ex-${i + 1}` }));
  return construireDocument(module1, fiches, titre, "portrait", "liste", { structure: fusionnerStructure(structure) });
}

/** A small picture drawn on a canvas, in the given format. */
function dessin(type: string): string {
  const toile = document.createElement("canvas");
  toile.width = 80;
  toile.height = 40;
  const contexte = toile.getContext("2d");
  if (!contexte) throw new Error("canvas");
  contexte.fillStyle = "#1D3F91";
  contexte.fillRect(0, 0, 80, 40);
  return toile.toDataURL(type);
}

Object.assign(window, {
  essais: {
    genererPdf: async () => (await genererPdfBase64(etat())).base64,
    exporter: (nom: string) => exporterPdf(etat(), nom).then(({ ok, chemin, message }) => ({ ok, chemin, message })),
    imprimer: (titre: string) => {
      const { ok, message } = imprimerDocument(etat({}, titre));
      return { ok, message };
    },
    logoWebp: async () => {
      const webp = dessin("image/webp");
      const pour = await structurePourPdf(fusionnerStructure({ afficherLogo: true, logoDataUrl: webp }));
      const { base64 } = await genererPdfBase64(etat({ afficherLogo: true, logoDataUrl: webp }));
      return { webp: webp.slice(0, 16), converti: pour.logoDataUrl?.slice(0, 22), base64 };
    },
  },
});
