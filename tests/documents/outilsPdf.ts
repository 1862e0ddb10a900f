// Real PDF files written beside the other test artefacts, read back with
// poppler's tools, and small PNG pictures drawn for signatures and stamps.
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { crc32, deflateSync } from "node:zlib";

export const dossierArtefacts = resolve(import.meta.dirname, "../../test-artefacts/documents");

/** Writes the PDF and a PNG of each page (`{nom}-{n}.png`); answers the PDF's path. */
export function ecrirePdf(nom: string, base64: string): string {
  mkdirSync(dossierArtefacts, { recursive: true });
  const chemin = join(dossierArtefacts, `${nom}.pdf`);
  writeFileSync(chemin, Buffer.from(base64, "base64"));
  execFileSync("pdftoppm", ["-png", "-r", "70", chemin, join(dossierArtefacts, nom)]);
  return chemin;
}

/** Text of the whole file, or of one page, in reading order. */
export function textePdf(chemin: string, page?: number): string {
  const pages = page === undefined ? [] : ["-f", String(page), "-l", String(page)];
  return execFileSync("pdftotext", ["-layout", ...pages, chemin, "-"], { encoding: "utf8" });
}

export function infosPdf(chemin: string): { pages: number; largeur: number; hauteur: number } {
  const sortie = execFileSync("pdfinfo", [chemin], { encoding: "utf8" });
  const pages = Number(/^Pages:\s+(\d+)/m.exec(sortie)?.[1]);
  const [, largeur, hauteur] = /^Page size:\s+([\d.]+) x ([\d.]+)/m.exec(sortie) ?? [];
  return { pages, largeur: Math.round(Number(largeur)), hauteur: Math.round(Number(hauteur)) };
}

/** Number of pictures drawn in the file. */
export function nombreImages(chemin: string): number {
  const lignes = execFileSync("pdfimages", ["-list", chemin], { encoding: "utf8" }).trim().split("\n");
  // Two header lines; a picture with transparency adds a line of type "smask".
  return lignes.slice(2).filter((ligne) => ligne.trim().split(/\s+/)[2] === "image").length;
}

function bloc(type: string, donnees: Buffer): Buffer {
  const longueur = Buffer.alloc(4);
  longueur.writeUInt32BE(donnees.length);
  const corps = Buffer.concat([Buffer.from(type, "latin1"), donnees]);
  const controle = Buffer.alloc(4);
  controle.writeUInt32BE(crc32(corps));
  return Buffer.concat([longueur, corps, controle]);
}

/** An RGB PNG whose pixels are given by a function, as a data URL. */
export function dessinPng(largeur: number, hauteur: number, couleur: (x: number, y: number) => [number, number, number]) {
  const lignes = Buffer.alloc((largeur * 3 + 1) * hauteur);
  for (let y = 0; y < hauteur; y += 1) {
    const debut = y * (largeur * 3 + 1);
    for (let x = 0; x < largeur; x += 1) lignes.set(couleur(x, y), debut + 1 + x * 3);
  }
  const entete = Buffer.alloc(13);
  entete.writeUInt32BE(largeur, 0);
  entete.writeUInt32BE(hauteur, 4);
  entete.set([8, 2, 0, 0, 0], 8);
  const png = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    bloc("IHDR", entete),
    bloc("IDAT", deflateSync(lignes)),
    bloc("IEND", Buffer.alloc(0)),
  ]);
  return `data:image/png;base64,${png.toString("base64")}`;
}
