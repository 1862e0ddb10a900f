// Sizes of what a finger can press on the page, measured from the laid-out boxes.
import type { Page } from "playwright-core";

export interface Cible {
  description: string;
  largeur: number;
  hauteur: number;
  /** A row's "⋮" or a primary button, which must reach 44 × 44 px. */
  majeure: boolean;
}

/** Every visible control of the page with its box, hidden and inert ones left out. */
export function mesurerCibles(page: Page): Promise<Cible[]> {
  return page.evaluate(() => {
    const selecteur = [
      "a[href]",
      "button",
      "input:not([type=hidden])",
      "select",
      "textarea",
      "summary",
      "[role=button]",
      "[role=link]",
      "[role=tab]",
      "[role=checkbox]",
      "[role=radio]",
      "[role=switch]",
      "[tabindex]:not([tabindex='-1'])",
    ].join(",");
    const majeure = ".veldor-mod-bouton-principal, .veldor-action-primaire, [aria-label^='Actions pour ']";
    const visible = (element: Element): boolean => {
      if (element.closest("[aria-hidden=true], [inert]")) return false;
      const style = getComputedStyle(element);
      if (style.visibility === "hidden" || style.display === "none") return false;
      return element.getClientRects().length > 0;
    };
    // A file input hidden inside its label (no pointer events) is pressed through that label.
    const zonePressee = (element: Element): Element | null =>
      getComputedStyle(element).pointerEvents === "none" ? element.closest("label") : element;
    return [...document.querySelectorAll(selecteur)].filter(visible).flatMap((element) => {
      const zone = zonePressee(element);
      if (!zone) return [];
      const { width, height } = zone.getBoundingClientRect();
      const libelle = (element as HTMLInputElement).labels?.[0]?.textContent ?? element.textContent ?? "";
      const nom = element.getAttribute("aria-label") ?? element.getAttribute("title") ?? libelle.trim().slice(0, 40);
      const type = element.getAttribute("type");
      return {
        description: `${element.tagName.toLowerCase()}${type ? `[${type}]` : ""} « ${nom || element.id} »`,
        largeur: Math.round(width * 10) / 10,
        hauteur: Math.round(height * 10) / 10,
        majeure: element.matches(majeure),
      };
    });
  });
}

/** The controls below 24 × 24 px, and the major ones below 44 × 44 px, as readable lines. */
export async function ciblesTropPetites(page: Page, ecran: string): Promise<string[]> {
  return (await mesurerCibles(page))
    .filter(({ largeur, hauteur, majeure }) => {
      const minimum = majeure ? 44 : 24;
      return largeur < minimum || hauteur < minimum;
    })
    .map(({ description, largeur, hauteur, majeure }) => `${ecran} : ${description} ${largeur} × ${hauteur}${majeure ? " (≥ 44 attendu)" : ""}`);
}
