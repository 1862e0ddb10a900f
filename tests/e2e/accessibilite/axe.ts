// axe-core run inside the page on the WCAG 2.1 A and AA rules.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Page } from "playwright-core";

const sourceAxe = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

export interface Violation {
  regle: string;
  impact: string;
  cibles: string[];
}

export async function violationsAxe(page: Page): Promise<Violation[]> {
  // Through the driver, not a script element: the page's policy refuses inline script.
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(sourceAxe);
  return page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run: (contexte: Document, options: object) => Promise<{ violations: { id: string; impact: string; nodes: { target: string[] }[] }[] }> } }).axe;
    const resultat = await axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] },
      resultTypes: ["violations"],
    });
    return resultat.violations.map((v) => ({ regle: v.id, impact: v.impact, cibles: v.nodes.map((n) => n.target.join(" ")) }));
  });
}

export const THEMES = ["clair", "sombre"] as const;

/** "state theme width rule (impact): targets" for each violation, in both themes; the light theme is put back. */
export async function releverDansLesDeuxThemes(page: Page, etat: string): Promise<string[]> {
  const releves: string[] = [];
  for (const theme of THEMES) {
    await page.evaluate((valeur) => document.documentElement.setAttribute("data-theme", valeur), theme);
    const largeur = page.viewportSize()?.width;
    for (const v of await violationsAxe(page)) releves.push(`${etat} ${theme} ${largeur} ${v.regle} (${v.impact}) : ${v.cibles.join(" | ")}`);
  }
  await page.evaluate(() => document.documentElement.setAttribute("data-theme", "clair"));
  return releves;
}

export const LARGEURS_AXE = [
  { width: 1280, height: 860 },
  { width: 390, height: 844 },
] as const;

/** The same, at 1280 and then 390 px wide; the page is left at 390 px. */
export async function releverAuxDeuxLargeurs(page: Page, etat: string): Promise<string[]> {
  const releves: string[] = [];
  for (const taille of LARGEURS_AXE) {
    await page.setViewportSize(taille);
    releves.push(...(await releverDansLesDeuxThemes(page, etat)));
  }
  return releves;
}
