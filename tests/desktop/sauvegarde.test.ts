// A backup made by the real executable, an attachment included, lands in the
// user's Documents folder through the host, and restores into a brand-new
// installation.
import { readdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { contient, dossiersTemporaires, Pilote, type Session } from "./webdriver";

const PIN = "246810";
const PHRASE = "Horizon-Lyon-2027";
const premiere = dossiersTemporaires();
const seconde = dossiersTemporaires();
const dossierFichiers = join(premiere.maison, "Documents", "VELDOR Orvanel Pro");
let pilote: Pilote | undefined;
let session: Session | undefined;


const champ = (libelle: string) => session!.champ(libelle);

/** Starts the executable on these folders and creates its owner. */
async function nouvelleInstallation(dossiers: ReturnType<typeof dossiersTemporaires>): Promise<Session> {
  pilote = new Pilote();
  await pilote.demarrer({ HOME: dossiers.maison, XDG_DATA_HOME: dossiers.donnees, LOCALAPPDATA: "", USERPROFILE: "" });
  session = await pilote.ouvrirSession();
  await session.attendre(contient("Initialisation de l'appareil maître"), 30000);
  await session.saisir(await champ("Code PIN personnel (6 chiffres)"), PIN);
  await session.cliquer(await session.bouton("Créer le compte et démarrer"));
  await session.attendre(contient("Tableau de bord — Mon Entreprise"), 60000);
  await session.cliquer(await session.element(`return document.querySelector('header button[aria-label="Paramètres"]')`));
  await session.attendre(contient("Affichage des formulaires, sauvegardes chiffrées et exemples"));
  return session;
}

async function arreter(): Promise<void> {
  await session?.fermer().catch(() => undefined);
  session = undefined;
  await pilote?.arreter();
  pilote = undefined;
}

const logo = resolve(import.meta.dirname, "../../assets/medias/logos/logo-orvanel-256.png");

/** Opens the first sample of the first module, on its detail. */
async function ouvrirPremierVoeu(): Promise<void> {
  await session!.cliquer(await session!.bouton("Vœux d'universités et admissions"));
  await session!.attendre(contient("3 éléments (exemples)"), 30000);
  await session!.cliquer(await session!.bouton("Ouvrir"));
  await session!.attendre(contient("Pièces jointes ("), 30000);
}

const messageParametres = () =>
  session!.executer<string>(`return document.querySelector(".veldor-parametres .veldor-message p")?.textContent ?? ""`);

describe("sauvegarde chiffrée sur l'exécutable", () => {
  afterAll(async () => {
    await arreter();
    premiere.nettoyer();
    seconde.nettoyer();
  });

  it("écrit la sauvegarde dans Documents/VELDOR Orvanel Pro", async () => {
    await nouvelleInstallation(premiere);
    await session!.cliquer(await session!.bouton("Générer des exemples"));
    await session!.attendre(contient("15 exemples créés."), 30000);
    await ouvrirPremierVoeu();
    await session!.saisir(await session!.element(`return document.querySelector(".veldor-pj input[type=file]")`), logo);
    await session!.attendre(contient("Pièces jointes (1)"), 30000);
    await session!.cliquer(await session!.element(`return document.querySelector('header button[aria-label="Paramètres"]')`));
    await session!.attendre(contient("Affichage des formulaires, sauvegardes chiffrées et exemples"));
    await session!.cliquer(await session!.bouton("Exporter sauvegarde AES-256-GCM"));
    await session!.saisir(await champ("Phrase secrète"), PHRASE);
    await session!.cliquer(await session!.bouton("Chiffrer et enregistrer"));
    await session!.attendre(contient("Sauvegarde chiffrée AES-256-GCM créée."), 60000);
    const fichiers = readdirSync(dossierFichiers).filter((nom) => /^orv-sauvegarde-\d{13}\.veldor\.json$/.test(nom));
    expect(fichiers).toHaveLength(1);
    expect(await messageParametres()).toBe(
      `Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : ${join(dossierFichiers, fichiers[0]!)}`,
    );
    const enveloppe = JSON.parse(readFileSync(join(dossierFichiers, fichiers[0]!), "utf8")) as Record<string, unknown>;
    expect(enveloppe).toMatchObject({ version: 1, algorithme: "AES-256-GCM", kdf: "PBKDF2-SHA-256", iterations: 600000 });
    // The attachment's one piece follows the records, written in parts by the host.
    expect(enveloppe.pieces_jointes_donnees).toHaveLength(1);
    await arreter();
  });

  it("la restaure dans un dossier de données neuf", async () => {
    const [nom] = readdirSync(dossierFichiers);
    await nouvelleInstallation(seconde);
    // WebDriver hands the file to the picker as a user's choice would.
    const selecteur = await session!.element(
      `return [...document.querySelectorAll("label")].find((l) => l.textContent.includes("Restaurer sauvegarde"))?.querySelector("input") ?? null`,
    );
    await session!.saisir(selecteur, join(dossierFichiers, nom!));
    await session!.attendre(contient("Restaurer une sauvegarde chiffrée"), 30000);
    await session!.saisir(await champ("Phrase secrète"), PHRASE);
    await session!.cliquer(await session!.bouton("Déchiffrer et restaurer"));
    await session!.attendre(contient("Sauvegarde restaurée : 5 module(s), 15 fiche(s)."), 60000);
    await session!.cliquer(await session!.bouton("Accueil"));
    await session!.attendre(`return document.querySelector('[data-testid="total-enregistrements"]')?.textContent === "15"`);
    await ouvrirPremierVoeu();
    await session!.attendre(contient("Pièces jointes (1)"));
    await session!.cliquer(await session!.element(`return document.querySelector('.veldor-pj [aria-label^="Ouvrir "]')`));
    await session!.attendre(`return document.querySelector(".veldor-pj-image")?.naturalWidth === 256`, 30000);
    await arreter();
  });
});
