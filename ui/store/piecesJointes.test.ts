import { createHash } from "node:crypto";
import { beforeEach, describe, expect, it } from "vitest";
import { ecrireValeur, lireValeur } from "./base";
import { repartirDeZero } from "./baseDeTest";
import { enregistrerFiche, supprimerFiches } from "./fiches";
import { lireDerniersJournal } from "./journal";
import {
  ajouterPieceJointe,
  compterPiecesJointes,
  lirePieceJointe,
  listerPiecesJointes,
  recevoirPieceJointe,
  renommerPieceJointe,
  supprimerPieceJointe,
  TAILLE_MAX_PIECE_JOINTE,
} from "./piecesJointes";
import { appliquerTombstones } from "./tombstones";

beforeEach(repartirDeZero);

const octets = (...parties: (string | number[])[]): Uint8Array<ArrayBuffer> =>
  new Uint8Array(parties.flatMap((p) => (typeof p === "string" ? [...p].map((c) => c.charCodeAt(0)) : p)));
const PDF = octets("%PDF-1.7\n", "contenu du relevé");
const JPEG = octets([0xff, 0xd8, 0xff, 0xe0], "JFIF photo");
const PNG = octets([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], "IHDR");
const WEBP = octets("RIFF", [0x10, 0, 0, 0], "WEBPVP8 ");
const sha256 = (donnees: Uint8Array<ArrayBuffer>) => createHash("sha256").update(donnees).digest("hex");

async function voeu(id = "v1"): Promise<void> {
  await enregistrerFiche("voeux_universites", { id, etablissement_ville: "Nantes" }, "proprietaire");
}

describe("pièces jointes", () => {
  it.each([
    ["releve.pdf", PDF, "application/pdf"],
    ["photo.jpg", JPEG, "image/jpeg"],
    ["scan.png", PNG, "image/png"],
    ["passeport.webp", WEBP, "image/webp"],
    // The bytes decide, not the name: a PDF named .jpg is stored as a PDF, and named so.
    ["mal-nomme.jpg", PDF, "application/pdf", "mal-nomme.pdf"],
    ["sans extension", PNG, "image/png", "sans extension.png"],
    ["photo.JPEG", JPEG, "image/jpeg", "photo.JPEG"],
    ["dossier/../../passeport.webp", WEBP, "image/webp", "dossier .. .. passeport.webp"],
  ])("accepte %s, rangé selon son contenu", async (nom, donnees, type, nomRange = nom) => {
    await voeu();
    const piece = await ajouterPieceJointe("voeux_universites", "v1", new Blob([donnees]), nom, "julie");
    expect(piece).toMatchObject({ nom_fichier: nomRange, type_media: type, taille: donnees.length, sha256: sha256(donnees), ajoute_par: "julie" });
    const lue = await lirePieceJointe(piece.id);
    expect(new Uint8Array(await lue!.contenu.arrayBuffer())).toEqual(donnees);
    expect(lue!.contenu.type).toBe(type);
  });

  it.each([
    ["texte.jpg", new Blob(["ceci n'est pas une image"]), "« texte.jpg » n'est ni un PDF ni une image JPEG, PNG ou WebP : seuls ces formats sont acceptés."],
    ["vide.pdf", new Blob([]), "« vide.pdf » est vide."],
    ["enorme.pdf", new Blob([PDF, new Uint8Array(TAILLE_MAX_PIECE_JOINTE)]), "« enorme.pdf » pèse 20 Mo : une pièce jointe ne peut dépasser 20 Mo."],
  ])("refuse %s avec la raison, sans rien écrire", async (nom, fichier, message) => {
    await voeu();
    await expect(ajouterPieceJointe("voeux_universites", "v1", fichier, nom, "julie")).rejects.toThrow(message);
    expect(await listerPiecesJointes("voeux_universites", "v1")).toEqual([]);
    expect((await lireDerniersJournal()).map((e) => e.action)).not.toContain("AJOUT_PIECE_JOINTE");
  });

  it("journalise l'ajout, le renommage et la suppression avec l'empreinte du fichier, et compte les pièces par fiche", async () => {
    await voeu("v1");
    await voeu("v2");
    const releve = await ajouterPieceJointe("voeux_universites", "v1", new Blob([PDF]), "releve.pdf", "proprietaire");
    await ajouterPieceJointe("voeux_universites", "v1", new Blob([JPEG]), "photo.jpg", "proprietaire");
    await ajouterPieceJointe("voeux_universites", "v2", new Blob([PNG]), "scan.png", "julie");
    expect(await compterPiecesJointes("voeux_universites")).toEqual(new Map([["v1", 2], ["v2", 1]]));
    expect(await compterPiecesJointes("pieces_dossier")).toEqual(new Map());

    await renommerPieceJointe(releve.id, "  Relevé de notes L3.pdf ", "proprietaire");
    expect((await listerPiecesJointes("voeux_universites", "v1")).map((p) => p.nom_fichier)).toEqual(["Relevé de notes L3.pdf", "photo.jpg"]);
    await supprimerPieceJointe(releve.id, "proprietaire");
    expect(await lirePieceJointe(releve.id)).toBeUndefined();

    const entrees = (await lireDerniersJournal()).filter((e) => e.action.endsWith("PIECE_JOINTE")).reverse();
    expect(entrees.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ["proprietaire", "AJOUT_PIECE_JOINTE", "voeux_universites:v1", `fichier=releve.pdf;sha256=${sha256(PDF)}`],
      ["proprietaire", "AJOUT_PIECE_JOINTE", "voeux_universites:v1", `fichier=photo.jpg;sha256=${sha256(JPEG)}`],
      ["julie", "AJOUT_PIECE_JOINTE", "voeux_universites:v2", `fichier=scan.png;sha256=${sha256(PNG)}`],
      ["proprietaire", "RENOMMAGE_PIECE_JOINTE", "voeux_universites:v1", `fichier=Relevé de notes L3.pdf;sha256=${sha256(PDF)}`],
      ["proprietaire", "SUPPRESSION_PIECE_JOINTE", "voeux_universites:v1", `fichier=Relevé de notes L3.pdf;sha256=${sha256(PDF)}`],
    ]);
  });

  it("part avec sa fiche, supprimée ici ou par une suppression reçue, et la suppression est journalisée", async () => {
    for (const id of ["v1", "v2", "v3"]) {
      await voeu(id);
      await ajouterPieceJointe("voeux_universites", id, new Blob([JPEG]), `${id}.jpg`, "proprietaire");
    }
    await supprimerFiches("voeux_universites", ["v1"], "proprietaire");
    await appliquerTombstones([{ table: "voeux_universites", id: "v2", deleted_at: "2026-12-01T00:00:00.000Z", deleted_by: "paul" }], "proprietaire");
    expect(await compterPiecesJointes("voeux_universites")).toEqual(new Map([["v3", 1]]));
    const suppressions = (await lireDerniersJournal()).filter((e) => e.action === "SUPPRESSION_PIECE_JOINTE").map((e) => e.cible);
    expect(suppressions.sort()).toEqual(["voeux_universites:v1", "voeux_universites:v2"]);
  });

  it("refuse une table qui n'est pas celle d'un module", async () => {
    await expect(ajouterPieceJointe("comptes", "x", new Blob([PDF]), "a.pdf", "proprietaire")).rejects.toThrow("Table de module inconnue : comptes.");
  });

  describe("reçue d'un invité par le Wi-Fi", () => {
    const recue = (fiche_id = "v1") => ({
      id: "pj-hote-1",
      table: "voeux_universites" as const,
      fiche_id,
      nom_fichier: "photo.jpg",
      ajoute_le: "2026-12-15T08:00:00.000Z",
      ajoute_par: "julie",
    });
    // Counts how many times the caller's step ran, in the same transaction.
    const etape = async (transaction: Parameters<typeof ecrireValeur>[0]) =>
      ecrireValeur(transaction, "meta", "essai_etape", Number((await lireValeur("meta", "essai_etape", transaction)) ?? 0) + 1);

    it("est gardée une fois sous l'id de l'hôte, même reçue deux fois, au nom de l'invité", async () => {
      await voeu();
      expect(await recevoirPieceJointe(recue(), new Blob([PNG]), etape)).toBe(true);
      expect(await recevoirPieceJointe(recue(), new Blob([PNG]), etape)).toBe(false);
      const lue = await lirePieceJointe("pj-hote-1");
      // The bytes decide the type and the extension, as for the owner's own files.
      expect(lue).toMatchObject({ nom_fichier: "photo.png", type_media: "image/png", sha256: sha256(PNG), ajoute_par: "julie", cle_fiche: "voeux_universites:v1" });
      const ajouts = (await lireDerniersJournal()).filter((e) => e.action === "AJOUT_PIECE_JOINTE");
      expect(ajouts.map((e) => [e.utilisateur, e.details])).toEqual([["julie", `fichier=photo.png;sha256=${sha256(PNG)}`]]);
      expect(await lireValeur("meta", "essai_etape")).toBe(2);
    });

    it.each([
      ["sa fiche a disparu", "absente", new Blob([JPEG])],
      ["ses octets ne sont pas un format accepté", "v1", new Blob(["<html>"])],
    ])("n'est pas gardée quand %s, et l'étape commune passe quand même", async (_cas, ficheId, contenu) => {
      await voeu();
      expect(await recevoirPieceJointe(recue(ficheId), contenu, etape)).toBe(false);
      expect(await compterPiecesJointes("voeux_universites")).toEqual(new Map());
      expect(await lireValeur("meta", "essai_etape")).toBe(1);
    });
  });
});
