// The first page of an attached PDF, drawn inside the window. The PDF
// reader is large: it is loaded at the first preview only, and reads in
// its own worker.
import { useEffect, useRef, useState } from "react";

async function dessinerPremierePage(contenu: Blob, toile: HTMLCanvasElement, largeur: number): Promise<number> {
  const [pdfjs, { default: adresseTravailleur }] = await Promise.all([
    import("pdfjs-dist"),
    import("pdfjs-dist/build/pdf.worker.min.mjs?url"),
  ]);
  pdfjs.GlobalWorkerOptions.workerSrc = adresseTravailleur;
  const document = await pdfjs.getDocument({ data: new Uint8Array(await contenu.arrayBuffer()) }).promise;
  try {
    const page = await document.getPage(1);
    const brute = page.getViewport({ scale: 1 });
    const vue = page.getViewport({ scale: (largeur / brute.width) * (window.devicePixelRatio || 1) });
    toile.width = Math.floor(vue.width);
    toile.height = Math.floor(vue.height);
    await page.render({ canvas: toile, viewport: vue }).promise;
    return document.numPages;
  } finally {
    void document.destroy();
  }
}

export function ApercuPdf({ contenu, nom }: { contenu: Blob; nom: string }) {
  const toile = useRef<HTMLCanvasElement>(null);
  const [etat, setEtat] = useState<{ pages?: number; erreur?: string }>({});

  useEffect(() => {
    const cible = toile.current;
    if (!cible) return;
    let actuel = true;
    dessinerPremierePage(contenu, cible, Math.min(720, cible.parentElement?.clientWidth ?? 720))
      .then((pages) => actuel && setEtat({ pages }))
      .catch(() => actuel && setEtat({ erreur: "Aperçu impossible : ce PDF est illisible ou protégé. Ouvrez-le avec le programme par défaut." }));
    return () => {
      actuel = false;
    };
  }, [contenu]);

  return (
    <figure className="veldor-pj-apercu">
      <canvas ref={toile} role="img" aria-label={`Première page de ${nom}`} hidden={etat.erreur !== undefined} />
      <figcaption className="veldor-mod-discret" role="status">
        {etat.erreur ?? (etat.pages === undefined ? "Chargement de l'aperçu…" : `Page 1 sur ${etat.pages}`)}
      </figcaption>
    </figure>
  );
}
