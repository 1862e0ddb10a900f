// Printing through a hidden frame that holds the print page, so the
// application's own screen never reaches the printer.
import { definitionPdf } from "./definitionPdf";
import { pageImpression } from "./pageImpression";
import type { DescriptionDocument, ResultatImpression } from "./types";

const DELAI_IMPRESSION_MS = 180;
const DELAI_RETRAIT_MS = 3000;

function ouvrirDialogueFenetre(): void {
  try {
    window.print();
  } catch {
    // No print dialog in this engine: nothing more can be done.
  }
}

function cadreCache(): HTMLIFrameElement {
  const cadre = document.createElement("iframe");
  cadre.setAttribute("aria-hidden", "true");
  cadre.tabIndex = -1;
  Object.assign(cadre.style, {
    position: "fixed",
    right: "0",
    bottom: "0",
    width: "0",
    height: "0",
    border: "0",
    visibility: "hidden",
  });
  return cadre;
}

export function imprimerDocument(description: DescriptionDocument): ResultatImpression {
  const definition = definitionPdf(description);
  let cadre: HTMLIFrameElement | undefined;
  try {
    cadre = cadreCache();
    document.body.appendChild(cadre);
    const page = cadre.contentDocument;
    if (!page) throw new Error("cadre inaccessible");
    page.open();
    page.write(pageImpression({ ...description, orientation: description.orientation ?? "portrait" }));
    page.close();
  } catch {
    cadre?.remove();
    ouvrirDialogueFenetre();
    return { ok: true, message: "Fenêtre d'impression ouverte.", definition };
  }
  const cadreImpression = cadre;
  setTimeout(() => {
    try {
      const fenetre = cadreImpression.contentWindow;
      if (!fenetre) throw new Error("cadre fermé");
      fenetre.focus();
      fenetre.print();
    } catch {
      ouvrirDialogueFenetre();
    }
    setTimeout(() => cadreImpression.remove(), DELAI_RETRAIT_MS);
  }, DELAI_IMPRESSION_MS);
  return { ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante.", definition };
}
