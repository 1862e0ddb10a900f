// axe-core run inside the page on the WCAG 2.1 A and AA rules.
import { createRequire } from "node:module";
import type { Page } from "playwright-core";

const cheminAxe = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

export interface Violation {
  regle: string;
  impact: string;
  cibles: string[];
}

export async function violationsAxe(page: Page): Promise<Violation[]> {
  if (!(await page.evaluate(() => "axe" in window))) await page.addScriptTag({ path: cheminAxe });
  return page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run: (contexte: Document, options: object) => Promise<{ violations: { id: string; impact: string; nodes: { target: string[] }[] }[] }> } }).axe;
    const resultat = await axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] },
      resultTypes: ["violations"],
    });
    return resultat.violations.map((v) => ({ regle: v.id, impact: v.impact, cibles: v.nodes.map((n) => n.target.join(" ")) }));
  });
}
