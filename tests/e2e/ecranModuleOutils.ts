// Shared steps of the module screen's browser tests: reaching a module,
// seeding records straight into the page's database, reading the journal.
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { NOM_BASE } from "../../ui/store/base";
import { installerProprietaire, type OptionsSession, type Session } from "./coquille/banc";

const dossierCaptures = resolve(import.meta.dirname, "../../test-artefacts");

export const TELEPHONE = { width: 375, height: 780 };
export const TABLETTE = { width: 800, height: 900 };
export const LARGE = { width: 1280, height: 900 };

/** A fresh browser context at this size, the owner installed, the samples of the five modules loaded or not. */
export async function sessionProprietaire(
  banc: { ouvrir: (options?: OptionsSession) => Promise<Session> },
  taille = LARGE,
  exemples = false,
): Promise<Session> {
  const session = await banc.ouvrir({ taille });
  await installerProprietaire(session.page);
  if (exemples) await chargerExemples(session.page);
  return session;
}

/** The dashboard's sample button, on the dashboard. */
export async function chargerExemples(page: Page): Promise<void> {
  const bouton = page.getByRole("button", { name: "Charger des exemples (5 modules)" });
  await bouton.click();
  await bouton.waitFor({ state: "detached" });
}

/** Opens a module from the side bar (wide and tablet layouts; the tablet shows the full name as a hint). */
export async function ouvrirModule(page: Page, nom: string): Promise<void> {
  const barre = page.getByRole("navigation", { name: "Navigation principale" });
  await barre.getByRole("button", { name: nom }).or(barre.getByTitle(nom)).click();
  await page.getByRole("heading", { level: 1, name: nom }).waitFor();
}

/** Opens one of the first three modules from the phone's bottom bar. */
export async function ouvrirModuleTelephone(page: Page, nomCourt: string, nom: string): Promise<void> {
  await page.getByRole("navigation", { name: "Navigation mobile" }).getByRole("button", { name: nomCourt }).click();
  await page.getByRole("heading", { level: 1, name: nom }).waitFor();
}

/** The shell's back action, as the header's or the phone's "Retour" raises it. */
export const retourShell = (page: Page) => page.evaluate(() => window.dispatchEvent(new Event("veldor-back")));

/** The module screen's status line. */
export const messageModule = (page: Page) => page.locator(".veldor-mod-message span").innerText();
export const compteur = (page: Page) => page.locator(".veldor-module-compteur").innerText();

/** First cell of each row of the shown table, badges left out. */
export const premiereColonne = (page: Page) =>
  page.locator(".veldor-tableau tbody tr").evaluateAll((lignes) =>
    lignes.map((ligne) => {
      const cellule = ligne.querySelectorAll("td")[1];
      const badge = cellule?.querySelector(".veldor-badge-exemple")?.textContent ?? "";
      return (cellule?.textContent ?? "").slice(badge.length).trim();
    }),
  );

/** Stores records straight into a module table, as the store would have written them. */
export async function ajouterFiches(page: Page, table: string, fiches: Record<string, unknown>[]): Promise<void> {
  await page.evaluate(
    ({ nomBase, table, fiches }) =>
      new Promise<void>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const transaction = ouverture.result.transaction(table, "readwrite");
          fiches.forEach((fiche, rang) => {
            const horodatage = new Date(Date.UTC(2026, 0, 1, 0, 0, rang)).toISOString();
            transaction.objectStore(table).put({
              id: crypto.randomUUID(),
              op_uuid: crypto.randomUUID(),
              version_enregistrement: 1,
              cree_le: horodatage,
              modifie_le: horodatage,
              est_exemple: false,
              est_formation: false,
              ...fiche,
            });
          });
          transaction.oncomplete = () => {
            ouverture.result.close();
            resoudre();
          };
          transaction.onerror = () => rejeter(transaction.error);
        };
      }),
    { nomBase: NOM_BASE, table, fiches },
  );
}

/** Action and details of every journal entry, oldest first. */
export function lireJournal(page: Page): Promise<{ action: string; cible: string; details: string }[]> {
  return page.evaluate(
    (nomBase) =>
      new Promise((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const lecture = ouverture.result.transaction("journal").objectStore("journal").getAll();
          lecture.onsuccess = () => {
            ouverture.result.close();
            const entrees = lecture.result as { action: string; cible: string; details: string; horodatage: string }[];
            entrees.sort((a, b) => a.horodatage.localeCompare(b.horodatage));
            resoudre(entrees.map(({ action, cible, details }) => ({ action, cible, details })));
          };
          lecture.onerror = () => rejeter(lecture.error);
        };
      }),
    NOM_BASE,
  );
}

/** From now on the page's `window.open` only notes the links it is given (WhatsApp's among them): nothing leaves the machine. */
export async function noterLiensOuverts(page: Page): Promise<void> {
  await page.evaluate(() => {
    const liens: string[] = [];
    Object.assign(window, { liensOuverts: liens });
    window.open = (lien?: string | URL) => {
      liens.push(String(lien));
      return null;
    };
  });
}

/** The links noted since `noterLiensOuverts`, decoded. */
export const liensOuverts = (page: Page): Promise<string[]> =>
  page.evaluate(() => (window as unknown as { liensOuverts: string[] }).liensOuverts.map((lien) => decodeURIComponent(lien)));

/** Screenshots at the three widths, for looking at; the viewport ends wide. */
export async function capturerTroisLargeurs(page: Page, nom: string): Promise<void> {
  await mkdir(dossierCaptures, { recursive: true });
  for (const taille of [TELEPHONE, TABLETTE, LARGE]) {
    await page.setViewportSize(taille);
    await page.evaluate(() => new Promise(requestAnimationFrame));
    await page.screenshot({ path: resolve(dossierCaptures, `${nom}-${taille.width}.png`), fullPage: true });
  }
}
