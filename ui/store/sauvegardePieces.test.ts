import { createHash } from "node:crypto";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { repartirDeZero } from "./baseDeTest";
import { dechiffrerSauvegarde } from "./chiffrement";
import { enregistrementEnMemoire } from "./enregistrementEnMemoire";
import { enregistrerFiche } from "./fiches";
import { lireEnveloppeTexte } from "./enveloppeTexte";
import { lireTable } from "./lectures";
import { ajouterPieceJointe, lirePieceJointe, supprimerPieceJointe, toutesLesPiecesJointes } from "./piecesJointes";
import { exporterSauvegarde, restaurerFichierSauvegarde } from "./sauvegarde";

// Each case derives keys with 600,000 PBKDF2 rounds, slow on a loaded machine.
vi.setConfig({ testTimeout: 120000 });
beforeEach(repartirDeZero);

const PHRASE = "Horizon-Lyon-2027";
const INVALIDE = "Phrase secrète incorrecte ou fichier de sauvegarde invalide.";
const sha256 = (octets: Uint8Array) => createHash("sha256").update(octets).digest("hex");

// A 2.5 MB "scan" (ten pieces of a quarter megabyte at most) and a small PNG.
const GROS = new Uint8Array(2_500_000).map((_, i) => (i * 31 + 7) % 256);
GROS.set([0x25, 0x50, 0x44, 0x46, 0x2d], 0);
const PETIT = Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3]);

async function installation() {
  const voeu = await enregistrerFiche("voeux_universites", { code_voeu: "VOE-1" }, "julie");
  await ajouterPieceJointe("voeux_universites", voeu.id, new Blob([GROS]), "releve.pdf", "julie");
  await ajouterPieceJointe("voeux_universites", voeu.id, new Blob([PETIT]), "photo.png", "paul");
  return voeu;
}

async function exporter(): Promise<string> {
  let texte = "";
  const resultat = await exporterSauvegarde(
    PHRASE,
    {},
    enregistrementEnMemoire(async (_nom, _type, contenu) => {
      texte = contenu;
      return { ok: true, message: "ok" };
    }),
  );
  expect(resultat.ok).toBe(true);
  return texte;
}

async function octetsDesPieces(): Promise<Record<string, string>> {
  const pieces = await toutesLesPiecesJointes();
  const octets = await Promise.all(pieces.map(async (p) => new Uint8Array(await (await lirePieceJointe(p.id))!.contenu.arrayBuffer())));
  return Object.fromEntries(pieces.map((p, i) => [p.nom_fichier, sha256(octets[i]!)]));
}

describe("pièces jointes dans la sauvegarde", () => {
  it("reviennent octet pour octet, lues depuis le fichier lui-même, avec les fiches, dans la même restauration", async () => {
    await installation();
    const descriptions = await toutesLesPiecesJointes();
    const texte = await exporter();
    // Ten lines for the scan, one for the photo.
    expect(texte.match(/^ {4}\{"id":/gm)).toHaveLength(11);

    repartirDeZero();
    const progres: [number, number][] = [];
    const resultat = await restaurerFichierSauvegarde(new Blob([texte]), PHRASE, "amina", (faites, total) => progres.push([faites, total]));
    expect(resultat).toEqual({ tablesRestaurees: 5, lignesRestaurees: 1, structure: {} });
    expect(await toutesLesPiecesJointes()).toEqual(descriptions);
    expect(await octetsDesPieces()).toEqual({ "releve.pdf": sha256(GROS), "photo.png": sha256(PETIT) });
    // The attachments first (decrypted and checked), then the records.
    expect(progres).toEqual([[1, 2], [2, 2], [0, 1], [1, 1]]);
  });

  it("reste lisible par la version précédente : le JSON entier se lit et ses fiches se déchiffrent", async () => {
    await installation();
    const texte = await exporter();
    const enveloppe = JSON.parse(texte) as Record<string, unknown>;
    expect(Object.keys(enveloppe)).toEqual(["version", "algorithme", "kdf", "iterations", "sel", "iv", "donnees", "pieces_jointes_donnees"]);
    // The earlier reader: the byte array read apart, the rest parsed as JSON.
    const { objet, donnees } = await lireEnveloppeTexte(texte);
    const contenu = (await dechiffrerSauvegarde({ ...objet, donnees: [...donnees] }, PHRASE)) as Record<string, unknown[]>;
    expect(contenu.voeux_universites).toHaveLength(1);
  });

  it("une sauvegarde sans pièces jointes à elle (plus ancienne) laisse celles de l'appareil en place", async () => {
    await enregistrerFiche("voeux_universites", { code_voeu: "VOE-ANCIEN" }, "julie");
    const ancienne = await exporter();
    const sansMembre = JSON.stringify({ ...JSON.parse(ancienne) }, null, 2);
    // An older backup's content has no attachments member at all.
    const enveloppe = JSON.parse(sansMembre) as Record<string, unknown>;
    const contenu = (await dechiffrerSauvegarde(enveloppe, PHRASE)) as Record<string, unknown>;
    delete contenu.pieces_jointes;
    const { chiffrerSauvegarde } = await import("./chiffrement");
    const texteAncien = JSON.stringify(await chiffrerSauvegarde(contenu, PHRASE), null, 2);

    await installation();
    const avant = await octetsDesPieces();
    await restaurerFichierSauvegarde(texteAncien, PHRASE, "amina");
    expect((await lireTable("voeux_universites")).map((f) => f.code_voeu)).toEqual(["VOE-ANCIEN"]);
    expect(await octetsDesPieces()).toEqual(avant);
  });

  it.each([
    ["un morceau altéré", (l: string[]) => l.map((x, i) => (i === 1 ? x.replace(/"donnees":"(.)/, (_, c: string) => `"donnees":"${c === "A" ? "B" : "A"}`) : x))],
    ["deux morceaux d'un fichier permutés", (l: string[]) => {
      const i = l.findIndex((x) => x.includes('"rang":1,'));
      return l.map((x, j) => (j === i - 1 ? l[i]! : j === i ? l[i - 1]! : x));
    }],
    ["le dernier morceau d'un fichier retiré", (l: string[]) => l.filter((x) => !x.includes('"rang":2,'))],
    ["un morceau en double", (l: string[]) => [l[0]!, ...l]],
  ])("refuse %s et ne change rien", async (_cas, alterer) => {
    const voeu = await installation();
    const texte = await exporter();
    const debut = texte.indexOf('"pieces_jointes_donnees": [') + '"pieces_jointes_donnees": ['.length;
    const fin = texte.lastIndexOf("\n  ]");
    const lignes = texte.slice(debut, fin).split(",\n").map((l) => l.trim());
    const altere = `${texte.slice(0, debut)}\n    ${alterer(lignes).join(",\n    ")}${texte.slice(fin)}`;

    const [photo] = (await toutesLesPiecesJointes()).filter((p) => p.nom_fichier === "photo.png");
    await supprimerPieceJointe(photo!.id, "julie");
    await enregistrerFiche("voeux_universites", { id: voeu.id, code_voeu: "VOE-APRES" }, "julie");
    const avant = { pieces: await octetsDesPieces(), fiches: await lireTable("voeux_universites") };
    await expect(restaurerFichierSauvegarde(new Blob([altere]), PHRASE, "amina")).rejects.toThrow(INVALIDE);
    expect({ pieces: await octetsDesPieces(), fiches: await lireTable("voeux_universites") }).toEqual(avant);
  });
});
