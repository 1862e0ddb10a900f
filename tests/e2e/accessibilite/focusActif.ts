// What holds the keyboard focus, as a keyboard or screen reader user meets it.
import type { Page } from "playwright-core";

export interface FocusActif {
  balise: string;
  /** The accessible name when it is given, else the visible text. */
  nom: string;
  /** The name of the dialog the focus is in, or "" outside any. */
  dialogue: string;
}

export function focusActif(page: Page): Promise<FocusActif> {
  return page.evaluate(() => {
    const nomDe = (element: Element | null): string => {
      if (!element) return "";
      const libelle = element.getAttribute("aria-label");
      if (libelle) return libelle;
      const etiquette = "labels" in element ? (element as HTMLInputElement).labels?.[0] : undefined;
      if (etiquette) return etiquette.innerText.trim();
      const reference = element.getAttribute("aria-labelledby");
      const source = reference ? document.getElementById(reference) : element;
      return (source instanceof HTMLElement ? source.innerText : source?.textContent ?? "").trim();
    };
    const actif = document.activeElement;
    const dialogue = actif?.closest("[role=dialog]") ?? null;
    return {
      balise: actif ? actif.tagName.toLowerCase() : "",
      nom: actif === dialogue ? "" : nomDe(actif),
      dialogue: nomDe(dialogue),
    };
  });
}

/** Presses Tab until the focus is on a control of that name; at most `limite` presses. */
export async function tabulerJusqua(page: Page, nom: string | RegExp, limite = 60): Promise<void> {
  for (let pas = 0; pas < limite; pas += 1) {
    const { nom: actuel } = await focusActif(page);
    if (typeof nom === "string" ? actuel === nom : nom.test(actuel)) return;
    await page.keyboard.press("Tab");
  }
  throw new Error(`« ${String(nom)} » pas atteint en ${limite} appuis sur Tab`);
}

/**
 * The focused control's top and the bottom of the sticky header (and of the
 * phone's context bar under it, when there is one), in the window;
 * null while the focus is outside the scrolled screen (header, bars that stay
 * in place, dialogs), where the header cannot cover it.
 */
export function placeSousEnTete(page: Page): Promise<{ nom: string; haut: number; basEnTete: number } | null> {
  return page.evaluate(() => {
    const actif = document.activeElement;
    const ecran = document.getElementById("veldor-ecran-courant");
    const barres = [...document.querySelectorAll(".veldor-entete, .veldor-barre-contextuelle")];
    if (!(actif instanceof HTMLElement) || !ecran || barres.length === 0 || actif === ecran || !ecran.contains(actif)) return null;
    if (actif.closest("[role=dialog]")) return null;
    for (let element: HTMLElement | null = actif; element && element !== ecran; element = element.parentElement) {
      if (["sticky", "fixed"].includes(getComputedStyle(element).position)) return null;
    }
    return {
      nom: actif.getAttribute("aria-label") ?? (actif as HTMLInputElement).labels?.[0]?.innerText.trim() ?? actif.innerText.trim(),
      haut: Math.round(actif.getBoundingClientRect().top),
      basEnTete: Math.round(Math.max(...barres.map((barre) => barre.getBoundingClientRect().bottom))),
    };
  });
}
