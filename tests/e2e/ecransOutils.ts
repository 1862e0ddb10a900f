// Shared steps of the browser tests of the assistant, settings, journal,
// help and about screens: a fresh owner's installation and the menus.
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, expect } from "vitest";
import { lancerChromium, servirDist, suivreErreurs } from "./navigateur";

export const dossierCaptures = resolve(import.meta.dirname, "../../test-artefacts");

export const LARGE = { width: 1280, height: 900 };
export const TELEPHONE = { width: 375, height: 800 };

export interface Session {
  contexte: BrowserContext;
  page: Page;
  /** Uncaught errors of the page. */
  erreurs: string[];
}

/**
 * Chromium and the built bundle for the tests of one file. Each session is
 * a new browser context: its own IndexedDB, local and session storage.
 */
export function bancNavigateur() {
  let navigateur: Browser | undefined;
  let serveur: Awaited<ReturnType<typeof servirDist>> | undefined;
  beforeAll(async () => {
    serveur = await servirDist();
    navigateur = await lancerChromium();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.fermer();
  });

  async function nouvelleSession(): Promise<Session> {
    if (!navigateur || !serveur) throw new Error("Chromium n'est pas lancé");
    const contexte = await navigateur.newContext({ viewport: LARGE });
    const page = await contexte.newPage();
    const erreurs: string[] = [];
    suivreErreurs(page, erreurs);
    await page.goto(serveur.url);
    return { contexte, page, erreurs };
  }

  /** A new installation whose owner has just completed the assistant. */
  async function sessionProprietaire(): Promise<Session> {
    const session = await nouvelleSession();
    await installerProprietaire(session.page);
    return session;
  }

  return { nouvelleSession, sessionProprietaire };
}

/** Completes the set-up assistant with the start values and this PIN, then waits for the dashboard. */
export async function installerProprietaire(page: Page, pin = "246810"): Promise<void> {
  await page.getByLabel("Code PIN personnel (6 chiffres) *").fill(pin);
  await page.getByRole("button", { name: "Créer le compte et démarrer" }).click();
  await page.getByRole("heading", { name: "Tableau de bord — Mon Entreprise" }).waitFor();
}

/** Opens a tool screen from the wide layout: the side bar, or the header button for the settings. */
export async function ouvrirOutil(page: Page, libelle: "Paramètres" | "Audit" | "Aide" | "À propos"): Promise<void> {
  if (libelle === "Paramètres") {
    await page.getByRole("banner").getByRole("button", { name: "Paramètres", exact: true }).click();
  } else {
    await page.getByRole("navigation", { name: "Navigation principale" }).getByText(libelle, { exact: true }).click();
  }
}

/** Screenshots of the current screen at phone and wide widths, for looking at. */
export async function capturer(page: Page, nom: string): Promise<void> {
  await mkdir(dossierCaptures, { recursive: true });
  for (const [largeur, taille] of [["375", TELEPHONE], ["1280", LARGE]] as const) {
    await page.setViewportSize(taille);
    // From the top, so that the sticky header sits where a user sees it.
    await page.evaluate(() => {
      window.scrollTo(0, 0);
      return new Promise(requestAnimationFrame);
    });
    await page.screenshot({ path: resolve(dossierCaptures, `${nom}-${largeur}.png`), fullPage: true });
  }
}

/** Closes the session after checking that the page raised nothing. */
export async function terminer({ contexte, erreurs }: Session): Promise<void> {
  await contexte.close();
  expect(erreurs).toEqual([]);
}

/** `valeur` of an entry of a key-value store of the page's database, read outside the interface. */
export async function lireEntreeBase(page: Page, nomBase: string, magasin: string, cle: string): Promise<unknown> {
  return ((await lireEnregistrementBase(page, nomBase, magasin, cle)) as { valeur?: unknown } | undefined)?.valeur;
}

/** One stored object of the page's database, by key, read outside the interface. */
export function lireEnregistrementBase(page: Page, nomBase: string, magasin: string, cle: string): Promise<unknown> {
  return page.evaluate(
    ({ nomBase, magasin, cle }) =>
      new Promise((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const base = ouverture.result;
          const lecture = base.transaction(magasin).objectStore(magasin).get(cle);
          lecture.onsuccess = () => {
            base.close();
            resoudre(lecture.result);
          };
          lecture.onerror = () => rejeter(lecture.error);
        };
      }),
    { nomBase, magasin, cle },
  );
}
