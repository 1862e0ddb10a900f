// The file the student uploads to the admission platforms: one ZIP with a
// cover list and every attachment, named by its piece. Files are stored as
// they are (scans and PDFs are already compressed), a slice at a time with
// a pause between slices, so a large folder does not freeze the page.
import { Zip, ZipPassThrough } from "fflate";
import { cederLaMain } from "../store/lots";

export interface EntreeDossier {
  nom: string;
  contenu: Blob;
}

const OCTETS_PAR_TRANCHE_ZIP = 1 << 20;

// Characters that Windows, macOS or an upload form refuse in a file name.
// eslint-disable-next-line no-control-regex
const INTERDITS = /[\u0000-\u001f\u007f<>:"/\\|?*]/g;

/** "PCE-ORV-102 — Relevé de notes L3.pdf", safe on every system; a repeated name gets " (2)", " (3)"… */
export function nomsDansLeDossier(pieces: readonly { code: string; nom: string }[]): string[] {
  const pris = new Set<string>();
  return pieces.map(({ code, nom }) => {
    const propre = (texte: string) => texte.replace(INTERDITS, "_").replace(/\s+/g, " ").trim();
    const base = [propre(code), propre(nom)].filter(Boolean).join(" — ") || "piece";
    const point = base.lastIndexOf(".");
    const [racine, extension] = point > 0 ? [base.slice(0, point), base.slice(point)] : [base, ""];
    let candidat = base;
    for (let rang = 2; pris.has(candidat.toLowerCase()); rang += 1) candidat = `${racine} (${rang})${extension}`;
    pris.add(candidat.toLowerCase());
    return candidat;
  });
}

/** The ZIP's bytes, entries in the order given. */
export async function assemblerZip(entrees: readonly EntreeDossier[]): Promise<Uint8Array<ArrayBuffer>> {
  const morceaux: Uint8Array[] = [];
  let erreur: Error | null = null;
  const zip = new Zip((probleme, morceau) => {
    if (probleme) erreur = probleme;
    else morceaux.push(morceau);
  });
  for (const entree of entrees) {
    const fichier = new ZipPassThrough(entree.nom);
    // Made on "Unix" with ordinary file rights: unzip then honours the UTF-8
    // names (it reads a DOS-made archive's names as an old code page) and
    // extracts readable files.
    fichier.os = 3;
    fichier.attrs = 0o100644 * 0x10000;
    zip.add(fichier);
    if (entree.contenu.size === 0) fichier.push(new Uint8Array(0), true);
    for (let debut = 0; debut < entree.contenu.size; debut += OCTETS_PAR_TRANCHE_ZIP) {
      const tranche = new Uint8Array(await entree.contenu.slice(debut, debut + OCTETS_PAR_TRANCHE_ZIP).arrayBuffer());
      fichier.push(tranche, debut + OCTETS_PAR_TRANCHE_ZIP >= entree.contenu.size);
      await cederLaMain();
    }
  }
  zip.end();
  if (erreur) throw erreur;
  const total = morceaux.reduce((somme, morceau) => somme + morceau.length, 0);
  const octets = new Uint8Array(total);
  let position = 0;
  for (const morceau of morceaux) {
    octets.set(morceau, position);
    position += morceau.length;
  }
  return octets;
}
