// Page entry of the PDF benchmark: the application's own document code,
// timed inside Chromium.
import { catalogueModules, fichesExemples } from "../../ui/catalogue";
import { construireDocument } from "../../ui/documents/construireDocument";
import { genererPdfBase64 } from "../../ui/documents/exportPdf";
import { pdfEnBase64 } from "../../ui/documents/moteurPdf";
import { definitionTitreFormation } from "../../ui/documents/titresFormation";
import { structureParDefaut } from "../../ui/socle/structure";

async function chronometrer(action: () => Promise<unknown>): Promise<number> {
  const debut = performance.now();
  await action();
  return performance.now() - debut;
}

(window as unknown as { mesurer: (tours: number) => Promise<Record<string, number[]>> }).mesurer = async (tours) => {
  const module = catalogueModules[0]!;
  const modeles = fichesExemples(module, new Date().toISOString());
  const fiches = Array.from({ length: 500 }, (_, n) => ({ ...modeles[n % modeles.length], id: `banc-${n}` }));
  const description = construireDocument(module, fiches, module.nom, "landscape", "liste", {
    structure: { ...structureParDefaut },
  });
  const certificat = definitionTitreFormation({
    typeTitre: "certificat",
    apprenant: "Awa Mbemba",
    moduleNom: module.nom,
    note: 16,
    reference: "ORV-CERT-BANC",
    dateReussite: "14/12/2026",
    dateDelivrance: "14/12/2026",
  });
  // The first PDF also loads the writer and its fonts.
  const premier = await chronometrer(() => genererPdfBase64(description));
  const liste: number[] = [];
  const titres: number[] = [];
  for (let i = 0; i < tours; i += 1) {
    liste.push(await chronometrer(() => genererPdfBase64(description)));
    titres.push(await chronometrer(() => pdfEnBase64(certificat)));
  }
  return { premier: [premier], liste, titres };
};
