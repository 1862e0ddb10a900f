import { execFileSync } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer } from "./coquille/banc";
import {
  ajouterFiches,
  compteur,
  LARGE,
  ouvrirModule,
  ouvrirModuleTelephone,
  premiereColonne,
  sessionProprietaire,
  TELEPHONE,
} from "./ecranModuleOutils";

const banc = bancCoquille();

const VOEUX = "Vœux d'universités et admissions";
const NOMBRE = 400;
const code = (rang: number) => `L-${String(rang).padStart(3, "0")}`;

/** 400 vœux whose deadlines follow their codes: the module's default sort (deadline, oldest first) lists L-000 to L-399. */
async function installerListeLongue(page: Page, telephone = false): Promise<void> {
  const jour = (rang: number) => new Date(Date.UTC(2026, 0, 1 + rang));
  const date = (d: Date) =>
    `${String(d.getUTCDate()).padStart(2, "0")}/${String(d.getUTCMonth() + 1).padStart(2, "0")}/${d.getUTCFullYear()}`;
  await ajouterFiches(
    page,
    "voeux_universites",
    Array.from({ length: NOMBRE }, (_, rang) => ({
      code_voeu: code(rang),
      etablissement_ville: "Université de Lyon",
      date_limite: date(jour(rang)),
      montant_attendu: 1000,
      statut: "En attente",
    })),
  );
  await (telephone ? ouvrirModuleTelephone(page, "Vœux", VOEUX) : ouvrirModule(page, VOEUX));
  await expect.poll(() => compteur(page)).toBe(`${NOMBRE} éléments`);
}

/** Scrolls the window and answers, at the next frame, the first column of the row in the middle of the screen. */
function defilerEtLireMilieu(page: Page, hauteur: number): Promise<string | null> {
  return page.evaluate(async (y) => {
    window.scrollTo({ top: y, behavior: "instant" });
    await new Promise((resoudre) => requestAnimationFrame(resoudre));
    const ligne = document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.closest(".veldor-tableau tbody tr");
    return ligne?.querySelectorAll("td")[1]?.textContent ?? null;
  }, hauteur);
}

const hauteurPage = (page: Page) => page.evaluate(() => document.documentElement.scrollHeight);
const focaliseEst = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? "");

describe("liste longue", () => {
  it("dessine les lignes à l'écran, garde la hauteur de toute la liste et montre chaque ligne où l'on défile", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await installerListeLongue(page);

    const dessinees = await premiereColonne(page);
    expect(dessinees[0]).toBe("L-000");
    expect(dessinees.length).toBeGreaterThan(10);
    expect(dessinees.length).toBeLessThan(60);
    const ligne = await page.locator(".veldor-tableau tbody tr").first().boundingBox();
    expect(await hauteurPage(page)).toBeGreaterThan(NOMBRE * (ligne?.height ?? 0) * 0.9);

    // A jump to the middle and to the end: the rows there are drawn for that very frame.
    const milieu = await defilerEtLireMilieu(page, (await hauteurPage(page)) / 2);
    expect(milieu).toMatch(/^L-(1[6-9]\d|2[0-3]\d)$/);
    await defilerEtLireMilieu(page, await hauteurPage(page));
    await expect.poll(async () => (await premiereColonne(page)).at(-1)).toBe("L-399");
    expect(await premiereColonne(page)).not.toContain("L-000");

    // Search, selection and the counter act on the whole list, not on the rows drawn.
    await page.getByRole("checkbox", { name: "Tout sélectionner" }).check();
    await page.getByRole("button", { name: `Supprimer (${NOMBRE})` }).waitFor();
    await page.getByRole("searchbox", { name: `Rechercher dans ${VOEUX}` }).fill("L-39");
    await expect.poll(() => premiereColonne(page)).toEqual(Array.from({ length: 10 }, (_, n) => code(390 + n)));
    expect(await compteur(page)).toBe("10 éléments");
    await fermer(session);
  });

  it("au clavier, Tab et Maj+Tab passent d'une ligne à l'autre au-delà des lignes dessinées au départ", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await installerListeLongue(page);

    await page.getByRole("checkbox", { name: `Sélectionner ${code(0)}` }).focus();
    // Each row holds three stops: its box, "Ouvrir" and "Modifier".
    for (let n = 0; n < 3 * 80; n += 1) await page.keyboard.press("Tab");
    expect(await focaliseEst(page)).toBe(`Sélectionner ${code(80)}`);
    for (let n = 0; n < 3 * 80; n += 1) await page.keyboard.press("Shift+Tab");
    expect(await focaliseEst(page)).toBe(`Sélectionner ${code(0)}`);
    await fermer(session);
  });

  it.each([
    ["large", LARGE],
    ["téléphone", TELEPHONE],
  ])("l'impression de la page (%s) reçoit toutes les lignes, puis l'écran revient aux lignes visibles", async (_, taille) => {
    const session = await sessionProprietaire(banc, taille);
    const { page } = session;
    await installerListeLongue(page, taille === TELEPHONE);
    const lignes = page.locator(".veldor-tableau tbody tr:not(.veldor-espace-lignes)");
    const avant = await lignes.count();
    expect(avant).toBeLessThan(60);

    // Chromium's own printing of the page, as the print dialog would do it.
    const dossier = await mkdtemp(join(tmpdir(), "veldor-impression-"));
    const chemin = join(dossier, "liste.pdf");
    await writeFile(chemin, await page.pdf());
    const texte = execFileSync("pdftotext", [chemin, "-"], { encoding: "utf8" });
    await rm(dossier, { recursive: true, force: true });
    const imprimes = new Set(texte.match(/L-\d{3}/g));
    expect(imprimes.size).toBe(NOMBRE);
    await expect.poll(() => lignes.count()).toBe(avant);
    await fermer(session);
  });
});
