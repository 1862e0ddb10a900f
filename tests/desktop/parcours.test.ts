// A user's path through the real executable: first start, owner created,
// restart on the same data, unlock, journal check, then CSV and PDF files
// written by the host into the Documents folder, and that PDF attached to its record and previewed.
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { catalogueModules, fichesExemples } from "../../ui/catalogue";
import { texteCsv } from "../../ui/workspace/csv";
import { contient, dossiersTemporaires, Pilote, type Session } from "./webdriver";

const PIN = "246810";
const dossiers = dossiersTemporaires();
const dossierFichiers = join(dossiers.maison, "Documents", "VELDOR Orvanel Pro");
const pilote = new Pilote();
let session: Session | undefined;


const champ = (libelle: string) => session!.champ(libelle);

async function demarrer(): Promise<Session> {
  session = await pilote.ouvrirSession();
  return session;
}

async function fermer(): Promise<void> {
  await session?.fermer();
  session = undefined;
}

/** The text of the module screen's status line once it shows this fragment. */
async function messageFichier(fragment: string): Promise<string> {
  await session!.attendre(contient(fragment), 30000);
  return session!.executer<string>(
    `return [...document.querySelectorAll(".veldor-mod-message span")].map((e) => e.textContent).join(" ")`,
  );
}

const aujourdhui = () => {
  const d = new Date();
  return `${String(d.getDate()).padStart(2, "0")}-${String(d.getMonth() + 1).padStart(2, "0")}-${d.getFullYear()}`;
};

describe("parcours complet sur l'exécutable", () => {
  beforeAll(async () => {
    await pilote.demarrer({ HOME: dossiers.maison, XDG_DATA_HOME: dossiers.donnees, LOCALAPPDATA: "", USERPROFILE: "" });
  });

  afterAll(async () => {
    await session?.fermer().catch(() => undefined);
    await pilote.arreter();
    dossiers.nettoyer();
  });

  it("crée le Propriétaire au premier lancement", async () => {
    await demarrer();
    await session!.attendre(contient("Initialisation de l'appareil maître"));
    await session!.saisir(await champ("Code PIN personnel (6 chiffres)"), PIN);
    await session!.cliquer(await session!.bouton("Créer le compte et démarrer"));
    // The 600,000-iteration derivation runs in the web view.
    await session!.attendre(contient("Tableau de bord — Mon Entreprise"), 60000);
    await fermer();
  });

  it("retrouve les données au redémarrage : verrou puis déverrouillage par PIN", async () => {
    await demarrer();
    await session!.attendre(contient("Déverrouiller l'application"));
    await session!.saisir(await champ("Code PIN (6 chiffres)"), PIN);
    await session!.cliquer(await session!.bouton("Déverrouiller l'application"));
    await session!.attendre(contient("Tableau de bord — Mon Entreprise"), 60000);
  });

  it("montre l'entrée INITIALISATION et une chaîne intacte dans le journal", async () => {
    await session!.cliquer(await session!.bouton("Audit"));
    await session!.attendre(contient("INITIALISATION"));
    await session!.cliquer(await session!.bouton("Vérifier l'intégrité SHA-256"));
    await session!.attendre(contient("Chaîne SHA-256 intacte (1 entrées)."));
  });

  it("revient au tableau de bord et à ses échéances quand le rappel du bureau est cliqué", async () => {
    // What the window sends the page when its notification is clicked.
    await session!.executer(`window.dispatchEvent(new Event("veldor:montrer-echeances"));`);
    await session!.attendre(contient("Tableau de bord — Mon Entreprise"), 30000);
    await session!.attendre(contient("Exporter le calendrier (.ics)"), 30000);
  });

  it("écrit l'export CSV dans Documents/VELDOR Orvanel Pro", async () => {
    await session!.cliquer(await session!.bouton("Accueil"));
    await session!.cliquer(await session!.bouton("Charger des exemples (5 modules)"));
    // The button goes once the fifteen samples are written.
    await session!.attendre(`return !/Charger des exemples|Chargement des exemples/.test(document.body.innerText)`, 30000);
    await session!.cliquer(await session!.bouton("Vœux d'universités et admissions"));
    await session!.attendre(contient("3 éléments (exemples)"));
    await session!.cliquer(await session!.bouton("CSV"));
    const nom = `module1-${aujourdhui()}.csv`;
    expect(await messageFichier(nom)).toContain(`3 ligne(s) CSV exportée(s). Fichier enregistré dans : ${join(dossierFichiers, nom)}`);
    const octets = readFileSync(join(dossierFichiers, nom));
    // The interface's own CSV of the three samples, whatever the list order.
    const module = catalogueModules[0]!;
    const attendu = texteCsv(module, fichesExemples(module, new Date().toISOString())).split("\r\n");
    expect([...octets.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const texte = octets.toString("utf8");
    expect(texte.endsWith("\r\n")).toBe(false);
    const lignes = texte.split("\r\n");
    expect(lignes[0]).toBe(attendu[0]);
    expect(lignes.slice(1).sort()).toEqual(attendu.slice(1).sort());
    expect(lignes).toHaveLength(4);
  });

  it("écrit le PDF d'une fiche dans Documents/VELDOR Orvanel Pro", async () => {
    await session!.cliquer(await session!.bouton("Ouvrir"));
    await session!.cliquer(await session!.bouton("Exporter PDF"));
    const message = await messageFichier("module1-portrait-");
    const pdf = readdirSync(dossierFichiers).find((nom) => /^module1-portrait-\d+\.pdf$/.test(nom));
    expect(pdf).toBeDefined();
    expect(message).toContain(join(dossierFichiers, pdf!));
    const octets = readFileSync(join(dossierFichiers, pdf!));
    expect(octets.subarray(0, 5).toString("latin1")).toBe("%PDF-");
    const texte = execFileSync("pdftotext", [join(dossierFichiers, pdf!), "-"], { encoding: "utf8" });
    expect(texte).toContain("A4 Portrait · Page 1 sur 1");
  });

  it("joint ce PDF à la fiche et en montre la première page dans la fenêtre", async () => {
    const pdf = readdirSync(dossierFichiers).find((nom) => /^module1-portrait-\d+\.pdf$/.test(nom))!;
    const entree = await session!.element(`return document.querySelector(".veldor-pj input[type=file]")`);
    await session!.saisir(entree, join(dossierFichiers, pdf));
    await session!.attendre(contient("1 pièce(s) jointe(s) ajoutée(s)."), 30000);
    await session!.cliquer(await session!.element(`return document.querySelector('[aria-label="Ouvrir ${pdf}"]')`));
    // The PDF reader and its worker load from the application's own scheme.
    await session!.attendre(contient("Page 1 sur 1"), 30000);
    const toile = await session!.executer<{ largeur: number; sombres: number }>(`
      const canvas = document.querySelector(".veldor-pj-apercu canvas");
      const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
      let sombres = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] < 100 && data[i + 3] > 0) sombres += 1;
      return { largeur: canvas.width, sombres };`);
    expect(toile.largeur).toBeGreaterThan(200);
    expect(toile.sombres).toBeGreaterThan(100);
  });
});
