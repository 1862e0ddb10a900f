// A guest photographs a document for a record from a phone-sized browser:
// the photo is reduced and sent to the real LAN server, outlives the owner's
// machine dying before its pull, and lands once in the owner's record. A file
// sent while the Wi-Fi is cut waits on the phone; a text file named .jpg is refused.
import { existsSync, readdirSync } from "node:fs";
import { mkdir, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { NOM_BASE } from "../../../ui/store/base";
import { releverDansLesDeuxThemes } from "../accessibilite/axe";
import { installerProprietaire } from "../coquille/banc";
import { ajouterFiches, ouvrirModuleTelephone } from "../ecranModuleOutils";
import { bancPartage } from "./bancPartage";
import { creerCollaborateur, ouvrirModule, rejoindre, VOEUX } from "./etapesInvite";
import { adresseBoucle } from "./hotePartage";

const dossierCaptures = resolve(import.meta.dirname, "../../../test-artefacts");
const banc = bancPartage();
const TELEPHONE = { width: 390, height: 844 };

const VOEU = {
  code_voeu: "VOE-2026-0420",
  etablissement_ville: "Université de Lille",
  formation_visee: "Licence 3",
  type_procedure: "Hors DAP (L2/L3/Master)",
  date_limite: "15/01/2027",
  montant_attendu: 0,
  montant_verse: 0,
  reste_a_payer: 0,
  statut: "En attente",
};

/** A 3,000 × 2,000 photo of a transcript, drawn and encoded by the browser as a phone camera would give it. */
async function photoDeReleve(page: Page): Promise<Buffer> {
  const octets = await page.evaluate(async () => {
    const toile = new OffscreenCanvas(3000, 2000);
    const dessin = toile.getContext("2d")!;
    dessin.fillStyle = "#efe9da";
    dessin.fillRect(0, 0, 3000, 2000);
    dessin.fillStyle = "#1d3f91";
    dessin.font = "bold 140px sans-serif";
    dessin.fillText("RELEVÉ DE NOTES — LICENCE 3", 200, 400);
    dessin.font = "90px sans-serif";
    for (let ligne = 0; ligne < 8; ligne += 1) dessin.fillText(`UE ${ligne + 1} ........ ${12 + (ligne % 5)},5 / 20`, 260, 700 + ligne * 150);
    const photo = await toile.convertToBlob({ type: "image/jpeg", quality: 0.95 });
    return [...new Uint8Array(await photo.arrayBuffer())];
  });
  return Buffer.from(octets);
}

/** The owner's stored attachments of the record, read from its database. */
function piecesDuProprietaire(
  page: Page,
): Promise<{ nom: string; par: string; type: string; empreinteJuste: boolean; taille: number; largeur: number; hauteur: number }[]> {
  return page.evaluate(async (nomBase) => {
    const base = await new Promise<IDBDatabase>((ok, ko) => {
      const demande = indexedDB.open(nomBase);
      demande.onsuccess = () => ok(demande.result);
      demande.onerror = () => ko(demande.error);
    });
    const pieces = await new Promise<{ nom_fichier: string; ajoute_par: string; type_media: string; sha256: string; taille: number; contenu: Blob }[]>((ok) => {
      const demande = base.transaction("pieces_jointes").objectStore("pieces_jointes").getAll();
      demande.onsuccess = () => ok(demande.result);
    });
    base.close();
    return Promise.all(
      pieces.map(async (p) => {
        const image = await createImageBitmap(p.contenu);
        const empreinte = [...new Uint8Array(await crypto.subtle.digest("SHA-256", await p.contenu.arrayBuffer()))]
          .map((octet) => octet.toString(16).padStart(2, "0"))
          .join("");
        return {
          nom: p.nom_fichier,
          par: p.ajoute_par,
          type: p.type_media,
          empreinteJuste: empreinte === p.sha256,
          taille: p.taille,
          largeur: image.width,
          hauteur: image.height,
        };
      }),
    );
  }, NOM_BASE);
}

/** Files the server still keeps for the owner, wherever its data folder puts them. */
function fichiersEnAttente(dossier: string): string[] {
  const trouves: string[] = [];
  const parcourir = (chemin: string) => {
    for (const entree of readdirSync(chemin, { withFileTypes: true })) {
      const complet = join(chemin, entree.name);
      if (entree.isDirectory()) parcourir(complet);
      else if (chemin.endsWith("pieces_recues")) trouves.push(entree.name);
    }
  };
  if (existsSync(dossier)) parcourir(dossier);
  return trouves;
}

async function activerPartage(page: Page): Promise<string> {
  await page.getByRole("navigation", { name: "Navigation principale" }).getByText("Équipe", { exact: true }).click();
  await page.getByRole("button", { name: "Activer le partage Wi-Fi local" }).click();
  await expect.poll(() => page.getByTestId("badge-partage").innerText(), { timeout: 30000 }).toMatch(/^Actif · http:\/\/[\d.]+:\d+$/);
  return adresseBoucle((await page.getByTestId("badge-partage").innerText()).slice("Actif · ".length));
}

async function ouvrirLaFiche(page: Page, telephone = false): Promise<void> {
  const ligne = page.locator(".veldor-tableau tbody tr", { hasText: "Université de Lille" });
  if (telephone) {
    await ouvrirModuleTelephone(page, "Vœux", VOEUX);
    await ligne.locator("td").nth(1).click();
  } else {
    await ouvrirModule(page);
    await ligne.getByRole("button", { name: "Ouvrir" }).click();
  }
  await page.getByRole("heading", { name: /Pièces jointes/ }).waitFor({ timeout: 30000 });
}

describe("pièces jointes envoyées depuis un téléphone", { timeout: 300000 }, () => {
  it("une photo prise par l'invitée arrive une fois dans la fiche du Propriétaire, même si sa machine meurt avant de la tirer", async () => {
    const proprietaire = await banc.nouvellePage();
    await banc.hote.brancher(proprietaire);
    await proprietaire.goto(banc.urlInterface);
    await installerProprietaire(proprietaire);
    await ajouterFiches(proprietaire, "voeux_universites", [VOEU]);
    const base = await activerPartage(proprietaire);
    const code = await creerCollaborateur(proprietaire, "Julie Mabiala", "julie", "operateur");

    const julie = await banc.nouvellePage(TELEPHONE);
    await rejoindre(julie, base, code, "Julie Mabiala");
    await ouvrirLaFiche(julie, true);
    // The owner's window goes away (its pulls stop): the photo will wait on the server.
    await proprietaire.goto("about:blank");

    const photo = await photoDeReleve(julie);
    const photoFichier = join(tmpdir(), `releve-${process.pid}.jpg`);
    await writeFile(photoFichier, photo);
    await julie.getByLabel("Photographier un document").setInputFiles(photoFichier);
    await julie.getByText(/« releve-\d+\.jpg » envoyée à l'appareil maître\./).waitFor({ timeout: 60000 });
    const section = julie.locator(".veldor-pj");
    await expect.poll(() => section.innerText(), { timeout: 30000 }).toMatch(/Pièces jointes \(1\)[\s\S]*releve-\d+\.jpg[\s\S]*julie/);
    await mkdir(dossierCaptures, { recursive: true });
    await julie.screenshot({ path: resolve(dossierCaptures, "piece-jointe-invite-390.png"), fullPage: true });
    expect(await releverDansLesDeuxThemes(julie, "fiche de l'invitée avec sa pièce jointe")).toEqual([]);
    expect(fichiersEnAttente(banc.hote.dossierDonnees)).toHaveLength(1);

    // The owner's machine dies between the upload and any pull, then starts again.
    await banc.hote.tuerEtRelancer();
    await proprietaire.goto(banc.urlInterface);
    await proprietaire.getByRole("heading", { level: 1 }).first().waitFor({ timeout: 60000 });
    if (await proprietaire.getByLabel("Code PIN (6 chiffres)").isVisible()) {
      await proprietaire.getByLabel("Code PIN (6 chiffres)").fill("246810");
      await proprietaire.getByRole("button", { name: "Déverrouiller l'application" }).click();
    }
    await activerPartage(proprietaire);
    await ouvrirLaFiche(proprietaire);
    const section2 = proprietaire.locator(".veldor-pj");
    await expect.poll(() => section2.innerText(), { timeout: 60000 }).toMatch(/Pièces jointes \(1\)/);
    expect(await section2.innerText()).toMatch(/releve-\d+\.jpg[\s\S]*julie/);
    await proprietaire.locator(".veldor-pj").screenshot({ path: resolve(dossierCaptures, "piece-jointe-fiche-proprietaire-1280.png") });
    await proprietaire.getByRole("button", { name: /^Ouvrir releve-\d+\.jpg$/ }).click();
    await proprietaire.locator(".veldor-pj-image").waitFor();
    await proprietaire.screenshot({ path: resolve(dossierCaptures, "piece-jointe-proprietaire-1280.png") });
    await proprietaire.keyboard.press("Escape");

    // Confirmed: the server drops its copy, and later pulls store nothing twice.
    await expect.poll(() => fichiersEnAttente(banc.hote.dossierDonnees), { timeout: 30000 }).toEqual([]);
    const avant = banc.hote.commandes.filter((nom) => nom === "tirer_mutations_wifi").length;
    await expect.poll(() => banc.hote.commandes.filter((nom) => nom === "tirer_mutations_wifi").length, { timeout: 30000 }).toBeGreaterThan(avant + 1);
    const pieces = await piecesDuProprietaire(proprietaire);
    // Reduced on the phone before it left: a JPEG of 2,000 px on its long side, lighter than the photo taken.
    expect(pieces).toEqual([
      {
        nom: expect.stringMatching(/^releve-\d+\.jpg$/),
        par: "julie",
        type: "image/jpeg",
        empreinteJuste: true,
        taille: expect.any(Number),
        largeur: 2000,
        hauteur: 1333,
      },
    ]);
    expect(pieces[0]!.taille).toBeLessThan(photo.length);

    // Out of reach of the Wi-Fi, the file waits on the phone, then goes.
    await julie.route("**/api/wifi/piece-jointe**", (route) => route.abort("internetdisconnected"));
    await julie.getByLabel("Joindre un fichier").setInputFiles({ name: "attestation.jpg", mimeType: "image/jpeg", buffer: photo });
    await julie.getByText("Hors ligne : le fichier est gardé sur cet appareil et partira au retour du Wi-Fi.").waitFor({ timeout: 60000 });
    await expect.poll(() => julie.locator(".veldor-pj").innerText()).toMatch(/attestation\.jpg[\s\S]*en attente d'envoi/);
    await julie.unroute("**/api/wifi/piece-jointe**");
    await expect.poll(() => julie.locator(".veldor-pj").innerText(), { timeout: 60000 }).not.toContain("en attente d'envoi");
    await expect.poll(async () => (await piecesDuProprietaire(proprietaire)).map((p) => p.nom).sort(), { timeout: 60000 }).toEqual([
      "attestation.jpg",
      expect.stringMatching(/^releve-\d+\.jpg$/),
    ]);

    // Text dressed as a photo is refused on the phone, with the reason.
    await julie.getByLabel("Joindre un fichier").setInputFiles({ name: "faux.jpg", mimeType: "image/jpeg", buffer: Buffer.from("pas une image") });
    await julie.getByText("« faux.jpg » n'est ni un PDF ni une image JPEG, PNG ou WebP : seuls ces formats sont acceptés.").waitFor();
    expect(await banc.fermerPages()).toEqual([]);
  });
});
