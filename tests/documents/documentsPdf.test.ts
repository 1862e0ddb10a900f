// Real PDF files made by the real writer, read back with poppler: texts,
// pages, footers, pictures. The files and their page pictures stay under
// test-artefacts/documents/ to be looked at.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { catalogueModules, type DefinitionModule, type ValeursFiche } from "../../ui/catalogue";
import { fusionnerStructure, type Structure } from "../../ui/socle/structure";
import { construireDocument, exporterPdf, genererFicheVierge, genererPdfBase64 } from "../../ui/documents";
import type { DescriptionDocument } from "../../ui/documents";
import { dessinPng, ecrirePdf, infosPdf, nombreImages, textePdf } from "./outilsPdf";

const [module1] = catalogueModules as [DefinitionModule];
const maintenant = new Date(2026, 2, 5, 9, 30);

const logo = `data:image/png;base64,${readFileSync(
  resolve(import.meta.dirname, "../../assets/medias/logos/logo-orvanel-256.png"),
).toString("base64")}`;
// A wavy blue stroke for the signature and a red ring for the stamp.
const signatureDessinee = dessinPng(210, 90, (x, y) =>
  Math.abs(y - 45 - 22 * Math.sin(x / 14)) < 3 ? [29, 63, 145] : [255, 255, 255],
);
const cachetDessine = dessinPng(120, 120, (x, y) => {
  const rayon = Math.hypot(x - 60, y - 60);
  return rayon > 44 && rayon < 56 ? [190, 30, 45] : [255, 255, 255];
});

const organisme: Structure = fusionnerStructure({
  nomOrganisme: "Cabinet Horizon Études",
  niveaux: ["Service orientation", "Antenne de Pointe-Noire"],
  villeSignature: "Pointe-Noire",
  signataireFonction: "La Directrice",
  signataireTitre: "Mme",
  signataireNom: "Grâce Mavoungou",
});

const voeux: ValeursFiche[] = Array.from({ length: 40 }, (_, i) => ({
  ...module1.exemples[i % module1.exemples.length],
  id: `fiche-${String(i + 1).padStart(3, "0")}-0000`,
  code_voeu: `VOEU-ORV-${String(i + 1).padStart(3, "0")}`,
  montant_attendu: 1000 * (i + 1),
  montant_verse: 500,
  reste_a_payer: 1000 * (i + 1) - 500,
}));

async function pdf(nom: string, description: DescriptionDocument): Promise<string> {
  const { ok, base64 } = await genererPdfBase64(description);
  expect(ok).toBe(true);
  return ecrirePdf(nom, base64);
}

const sansEspacesMultiples = (texte: string) => texte.replace(/[ \t]+/g, " ");

describe("liste", () => {
  let cheminCourt: string;
  let cheminLong: string;

  beforeAll(async () => {
    const deux = voeux.slice(0, 2);
    cheminCourt = await pdf(
      "liste-paysage",
      construireDocument(module1, deux, "État — Vœux d'universités", "landscape", "liste", { structure: organisme, maintenant }),
    );
    cheminLong = await pdf(
      "liste-portrait-3-pages",
      construireDocument(module1, voeux, "État — Vœux d'universités", "portrait", "liste", { structure: organisme, maintenant }),
    );
  });

  it("paysage : une page A4 horizontale, titre en capitales, neuf colonnes, totaux et signature", () => {
    expect(infosPdf(cheminCourt)).toEqual({ pages: 1, largeur: 842, hauteur: 595 });
    const texte = sansEspacesMultiples(textePdf(cheminCourt));
    expect(texte).toContain("ÉTAT — VŒUX D'UNIVERSITÉS");
    for (const entete of ["Code vœu", "Acompte versé", "Reste scolarité", "Statut vœu"]) expect(texte).toContain(entete);
    expect(texte).toContain("TOTAL (2)");
    expect(texte).toContain("3 000 FCFA"); // 1 000 + 2 000
    expect(texte).toContain("Cabinet Horizon Études");
    expect(texte).toContain("Antenne de Pointe-Noire");
    expect(texte).toContain("Date : 05/03/2026");
    expect(texte).toContain("Fait à Pointe-Noire, le 05/03/2026");
    expect(texte).toContain("Signature et cachet");
    expect(texte).toContain("Mme Grâce Mavoungou");
    expect(texte).toContain("A4 Paysage · Page 1 sur 1");
  });

  it("portrait sur trois pages : pied « Page n sur 3 », en-tête répété, totaux et signature à la fin seulement", () => {
    expect(infosPdf(cheminLong)).toEqual({ pages: 3, largeur: 595, hauteur: 842 });
    const pages = [1, 2, 3].map((n) => sansEspacesMultiples(textePdf(cheminLong, n)));
    pages.forEach((texte, i) => {
      expect(texte).toContain(`A4 Portrait · Page ${i + 1} sur 3`);
      expect(texte).toContain("Code vœu");
    });
    expect(pages[0]).toContain("ÉTAT — VŒUX D'UNIVERSITÉS");
    expect(pages[2]).toContain("TOTAL (40)");
    expect(pages[2]).toContain("820 000 FCFA"); // 1 000 × (1 + … + 40)
    expect(pages[2]).toContain("Fait à Pointe-Noire");
    expect(pages.slice(0, 2).join("")).not.toMatch(/TOTAL|Fait à/);
    // Every record is printed once: no row lost or doubled across the page breaks.
    const codes = pages.join("").match(/VOEU-ORV-\d{3}/g) ?? [];
    expect(new Set(codes).size).toBe(40);
    expect(codes).toHaveLength(40);
  });
});

describe("fiche d'un enregistrement", () => {
  const images = { afficherLogo: true, logoDataUrl: logo, apposerSignature: true, signatureDataUrl: signatureDessinee };
  const fiche = { ...voeux[0], observations: "Lettre de motivation ciblée ; niveau B2 requis." };

  it.each([
    ["portrait", true],
    ["landscape", false],
  ] as const)("%s (logo affiché : %s) : rubriques, référence, images apposées", async (orientation, afficherLogo) => {
    const structure = fusionnerStructure({ ...organisme, ...images, afficherLogo, apposerCachet: true, cachetDataUrl: cachetDessine });
    const chemin = await pdf(
      `fiche-${orientation}`,
      construireDocument(module1, [fiche], "Vœu universitaire", orientation, "fiche", { structure, maintenant }),
    );
    const texte = sansEspacesMultiples(textePdf(chemin));
    expect(infosPdf(chemin).pages).toBe(1);
    expect(texte).toContain("VŒU UNIVERSITAIRE");
    expect(texte).toContain("Réf. : VOEU-ORV-001");
    expect(texte).toContain("Motivation & prérequis");
    expect(texte).toContain("1 000 FCFA");
    expect(texte).toContain("Signature importée");
    expect(texte).not.toContain("Signature et cachet");
    // Logo (when shown), signature and stamp.
    expect(nombreImages(chemin)).toBe(afficherLogo ? 3 : 2);
  });
});

describe("sortie des fichiers", () => {
  const appels: Record<string, unknown>[] = [];
  const global = globalThis as Record<string, unknown>;

  beforeAll(() => {
    global.__VELDOR_HOTE__ = {
      invoke: async (commande: string, args: Record<string, unknown>) => {
        appels.push({ commande, ...args });
        return `/home/essai/Documents/VELDOR Orvanel Pro/${String(args.nomFichier)}`;
      },
    };
  });

  afterEach(() => {
    appels.length = 0;
  });

  afterAll(() => {
    delete global.__VELDOR_HOTE__;
  });

  it("fiche vierge en paysage : fichier nommé, grille numérotée, sans signature", async () => {
    const resultat = await genererFicheVierge(module1, organisme, "landscape");
    expect(resultat.message).toBe(
      "Fichier enregistré dans : /home/essai/Documents/VELDOR Orvanel Pro/fiche-vierge-module1-landscape.pdf",
    );
    const [appel] = appels;
    expect(appel).toMatchObject({ commande: "enregistrer_fichier_local", ouvrirApres: false });
    const chemin = ecrirePdf("fiche-vierge-paysage", String(appel?.contenuBase64));
    const texte = sansEspacesMultiples(textePdf(chemin));
    expect(infosPdf(chemin)).toMatchObject({ pages: 1, largeur: 842 });
    expect(texte).toContain("FICHE DE SAISIE VIERGE — VŒUX D'UNIVERSITÉS ET ADMISSIONS");
    for (const entete of ["Repère", "Code vœu", "Statut vœu", "Reporté", "Réf. app"]) expect(texte).toContain(entete);
    expect(texte).not.toContain("Reste scolarité");
    expect(texte.match(/\[ ?\]/g)).toHaveLength(10); // the text tool may drop the inner space
    expect(texte).not.toContain("Signature");
    expect(texte).toContain("A4 Paysage · Page 1 sur 1");
  });

  it("export : « .pdf » ajouté au nom, ouverture demandée transmise, contenu PDF", async () => {
    const description = construireDocument(module1, voeux.slice(0, 1), "Vœu", "portrait", "fiche", {
      structure: organisme,
      maintenant,
    });
    const resultat = await exporterPdf(description, "module1-portrait-1767225600000", true);
    expect(resultat).toMatchObject({
      ok: true,
      chemin: "/home/essai/Documents/VELDOR Orvanel Pro/module1-portrait-1767225600000.pdf",
    });
    expect(appels[0]).toMatchObject({ nomFichier: "module1-portrait-1767225600000.pdf", ouvrirApres: true });
    expect(Buffer.from(String(appels[0]?.contenuBase64), "base64").subarray(0, 5).toString()).toBe("%PDF-");
  });
});
