// Shared steps of the shell's browser tests: Chromium, a served bundle,
// fresh browser contexts, an owner's installation and extra accounts.
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, expect } from "vitest";
import { NOM_BASE } from "../../../ui/store/base";
import { lancerChromium, servirDist, suivreErreurs } from "../navigateur";

const dossierCaptures = resolve(import.meta.dirname, "../../../test-artefacts");

export const TELEPHONE = { width: 375, height: 780 };
export const TABLETTE = { width: 800, height: 900 };
export const LARGE = { width: 1280, height: 860 };

export interface Session {
  contexte: BrowserContext;
  page: Page;
  erreurs: string[];
}

export interface OptionsSession {
  taille?: { width: number; height: number };
  /** Installs Playwright's controllable clock before the page loads. */
  horloge?: boolean;
  /** Fixes the page's clock at this instant (timers keep running). */
  maintenant?: Date;
}

type Serveur = Awaited<ReturnType<typeof servirDist>>;

/** Chromium and a server for one test file; `servir` replaces the built dist/ (a test harness). */
export function bancCoquille(servir: () => Promise<Serveur> = servirDist) {
  let navigateur: Browser | undefined;
  let serveur: Serveur | undefined;
  beforeAll(async () => {
    [serveur, navigateur] = await Promise.all([servir(), lancerChromium()]);
  }, 180000);
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.fermer();
  });

  /** A new browser context: its own database, local and session storage. */
  async function ouvrir({ taille = LARGE, horloge = false, maintenant }: OptionsSession = {}): Promise<Session> {
    if (!navigateur || !serveur) throw new Error("Chromium n'est pas lancé");
    const contexte = await navigateur.newContext({ viewport: taille });
    const page = await contexte.newPage();
    const erreurs: string[] = [];
    suivreErreurs(page, erreurs);
    if (horloge) await page.clock.install();
    if (maintenant) await page.clock.setFixedTime(maintenant);
    await page.goto(serveur.url);
    return { contexte, page, erreurs };
  }

  /** A new installation whose owner has completed the assistant, with these team accounts stored and read back. */
  async function proprietaire(options: OptionsSession = {}, equipe: NouveauCompte[] = []): Promise<Session> {
    const session = await ouvrir(options);
    await installerProprietaire(session.page);
    if (equipe.length > 0) {
      await ajouterComptes(session.page, equipe);
      await session.page.reload();
      await session.page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
    }
    return session;
  }

  return { ouvrir, proprietaire };
}

/** Opens a screen from the wide side bar; waits for its entry to be marked current and, on a module screen, for its records to be read. */
export async function ouvrirParBarreLaterale(page: Page, nom: string): Promise<void> {
  const barre = page.getByRole("navigation", { name: "Navigation principale" });
  await barre.getByRole("button").filter({ hasText: nom }).first().click();
  await barre.locator("button[aria-current=page]").filter({ hasText: nom }).first().waitFor();
  await page.locator("h1").first().waitFor();
  await page.waitForFunction(() => document.querySelector(".veldor-ecran-module .veldor-mod-chargement") === null);
}

/** The guest connect screen with no LAN server: the page itself answers the guest-mode probe. */
export async function ouvrirConnexionInvite(page: Page): Promise<void> {
  await page.route("**/api/wifi/info", (route) => route.fulfill({ json: { mode_principal: true, structure_nom: "Bureau des études" } }));
  await page.goto(new URL("rejoindre-equipe", page.url()).href);
  await page.getByRole("heading", { name: "Rejoindre l'équipe" }).waitFor();
}

export async function fermer({ contexte, erreurs }: Session): Promise<void> {
  await contexte.close();
  expect(erreurs).toEqual([]);
}

export const PIN_PROPRIETAIRE = "246810";

/** Completes the set-up assistant and waits for the dashboard. */
export async function installerProprietaire(page: Page, identifiant = "proprietaire", pin = PIN_PROPRIETAIRE): Promise<void> {
  await page.getByLabel("Identifiant du Propriétaire *").fill(identifiant);
  await page.getByLabel("Code PIN personnel (6 chiffres) *").fill(pin);
  await page.getByRole("button", { name: "Créer le compte et démarrer" }).click();
  await page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
}

export interface NouveauCompte {
  identifiant: string;
  pin: string;
  role: string;
  nom_complet: string;
  actif?: boolean;
}

/** Stores team accounts straight into the page's database, hashed as the application hashes them. */
export async function ajouterComptes(page: Page, comptes: NouveauCompte[]): Promise<string[]> {
  return page.evaluate(
    async ({ nomBase, comptes }) => {
      const hex = (octets: Uint8Array) => [...octets].map((o) => o.toString(16).padStart(2, "0")).join("");
      const enregistrements = await Promise.all(
        comptes.map(async (compte) => {
          const sel = crypto.getRandomValues(new Uint8Array(16));
          const cle = await crypto.subtle.importKey("raw", new TextEncoder().encode(compte.pin), "PBKDF2", false, ["deriveBits"]);
          const bits = await crypto.subtle.deriveBits({ name: "PBKDF2", hash: "SHA-256", salt: sel, iterations: 600000 }, cle, 256);
          return {
            id: crypto.randomUUID(),
            identifiant: compte.identifiant,
            nom_affiche: compte.identifiant,
            nom_complet: compte.nom_complet,
            role: compte.role,
            sel_hex: hex(sel),
            pin_hash_hex: hex(new Uint8Array(bits)),
            mot_de_passe_hash_hex: "",
            actif: compte.actif ?? true,
            premier_acces: false,
            telephone_whatsapp: "",
            cree_le: new Date().toISOString(),
          };
        }),
      );
      await new Promise<void>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const transaction = ouverture.result.transaction("comptes", "readwrite");
          for (const enregistrement of enregistrements) transaction.objectStore("comptes").put(enregistrement);
          transaction.oncomplete = () => {
            ouverture.result.close();
            resoudre();
          };
          transaction.onerror = () => rejeter(transaction.error);
        };
      });
      return enregistrements.map((enregistrement) => enregistrement.id);
    },
    { nomBase: NOM_BASE, comptes },
  );
}

/** Fills the lock screen and submits; the account is typed or chosen in the list. */
export async function saisirDeverrouillage(page: Page, identifiant: string, pin: string): Promise<void> {
  const compte = page.getByLabel("Compte *");
  if ((await compte.evaluate((champ) => champ.tagName)) === "SELECT") await compte.selectOption(identifiant);
  else await compte.fill(identifiant);
  await page.getByLabel("Code PIN (6 chiffres) *").fill(pin);
  await page.getByRole("button", { name: "Déverrouiller l'application" }).click();
}

export async function deverrouiller(page: Page, identifiant: string, pin: string): Promise<void> {
  await saisirDeverrouillage(page, identifiant, pin);
  await page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
}

export async function verrouillerSession(page: Page): Promise<void> {
  await page.getByRole("banner").getByRole("button", { name: "Verrouiller la session" }).click();
  await page.getByRole("button", { name: "Déverrouiller l'application" }).waitFor();
}

/** The lock screen's reason line. */
export const raisonAffichee = (page: Page) => page.locator(".veldor-carte-verrouillage [role=status]").innerText();

export async function capturer(page: Page, nom: string): Promise<void> {
  await mkdir(dossierCaptures, { recursive: true });
  await page.screenshot({ path: resolve(dossierCaptures, `${nom}.png`), fullPage: false });
}
