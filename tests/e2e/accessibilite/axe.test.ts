// Every screen checked by axe-core on the WCAG 2.1 A and AA rules, in both
// themes, wide and on a phone, with the phone's menus and sheets open.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer, installerProprietaire, LARGE, ouvrirParBarreLaterale, PIN_PROPRIETAIRE, verrouillerSession } from "../coquille/banc";
import { deverrouiller } from "../coquille/banc";
import { releverDansLesDeuxThemes, THEMES } from "./axe";

const banc = bancCoquille();
const PHONE = { width: 390, height: 844 };
const ECRANS = ["Accueil", "Vœux", "Dossier EEF", "Entretien & TCF", "Visa & AVI", "Budget", "Équipe", "Audit", "Formation", "Aide", "À propos"];

async function ouvrirEcran(page: Page, ecran: string): Promise<void> {
  await page.setViewportSize(LARGE);
  await ouvrirParBarreLaterale(page, ecran);
}

describe("accessibilité (axe-core, WCAG 2.1 A et AA)", () => {
  it("aucune violation sur l'assistant, chaque écran et l'écran de verrouillage, à 1280 et 390 px, thèmes clair et sombre", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    const releves: string[] = [];
    for (const taille of [LARGE, PHONE]) {
      await page.setViewportSize(taille);
      releves.push(...(await releverDansLesDeuxThemes(page, "Assistant")));
    }
    await page.setViewportSize(LARGE);
    await installerProprietaire(page);
    await page.getByRole("button", { name: "Charger des exemples (5 modules)" }).click();
    for (const ecran of [...ECRANS, "Paramètres"]) {
      if (ecran === "Paramètres") {
        await page.setViewportSize(LARGE);
        await page.getByRole("banner").getByRole("button", { name: "Paramètres", exact: true }).click();
      } else {
        await ouvrirEcran(page, ecran);
      }
      for (const taille of [LARGE, PHONE]) {
        await page.setViewportSize(taille);
        releves.push(...(await releverDansLesDeuxThemes(page, ecran)));
      }
    }
    await page.setViewportSize(LARGE);
    await verrouillerSession(page);
    for (const taille of [LARGE, PHONE]) {
      await page.setViewportSize(taille);
      releves.push(...(await releverDansLesDeuxThemes(page, "Verrouillage")));
    }
    await page.setViewportSize(LARGE);
    await deverrouiller(page, "proprietaire", PIN_PROPRIETAIRE);
    expect(releves).toEqual([]);
    await fermer(session);
  }, 600000);

  it("aucune violation avec la fiche détaillée, le menu Outils, la feuille d'actions et le menu principal du téléphone ouverts", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await installerProprietaire(page);
    await page.getByRole("button", { name: "Charger des exemples (5 modules)" }).click();
    await ouvrirEcran(page, "Vœux");
    const releves: string[] = [];

    await page.getByRole("button", { name: "Actions pour VOEU-ORV-002" }).or(page.getByText("VOEU-ORV-002").first()).first().waitFor();
    await page.setViewportSize(PHONE);
    await page.getByRole("button", { name: "Outils ▾" }).click();
    releves.push(...(await releverDansLesDeuxThemes(page, "Outils ouverts")));
    await page.keyboard.press("Escape");

    await page.getByRole("button", { name: "Actions pour VOEU-ORV-002" }).click();
    const feuille = page.getByRole("dialog", { name: "VOEU-ORV-002" });
    releves.push(...(await releverDansLesDeuxThemes(page, "Feuille d'actions")));
    await feuille.getByRole("button", { name: "Ouvrir la fiche détaillée" }).click();
    await feuille.waitFor({ state: "detached" });
    releves.push(...(await releverDansLesDeuxThemes(page, "Fiche détaillée")));

    await page.getByRole("button", { name: "Menu principal" }).click();
    await page.getByRole("navigation", { name: "Menu principal" }).waitFor();
    releves.push(...(await releverDansLesDeuxThemes(page, "Menu principal")));
    expect(releves).toEqual([]);
    await fermer(session);
  }, 600000);

  it("anneaux de focus et bords des champs à 3:1 au moins contre ce qui les entoure, dans les deux thèmes", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await installerProprietaire(page);
    await ouvrirEcran(page, "Vœux");
    await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
    const mesures: string[] = [];
    for (const theme of THEMES) {
      await page.evaluate((valeur) => document.documentElement.setAttribute("data-theme", valeur), theme);
      // A field, then the header's first button reached with Tab after the skip link.
      await page.locator(".veldor-mod-input").first().focus();
      mesures.push(`${theme} ${await contrastes(page)}`);
      await page.getByRole("link", { name: "Aller au contenu" }).focus();
      await page.keyboard.press("Tab");
      mesures.push(`${theme} ${await contrastes(page)}`);
    }
    expect(mesures.filter((mesure) => mesure.includes("BUTTON"))).toHaveLength(2);
    for (const mesure of mesures) {
      const [, anneau, bord] = /anneau ([\d.]+) .*bord ([\d.]+)/.exec(mesure) ?? [];
      expect(Number(anneau), mesure).toBeGreaterThanOrEqual(3);
      if (mesure.includes("champ")) expect(Number(bord), mesure).toBeGreaterThanOrEqual(3);
    }
    await fermer(session);
  });
});

/** Contrast of the focused element's outline, and of its border when it is a field, with the background around it. */
function contrastes(page: Page): Promise<string> {
  return page.evaluate(() => {
    const rgb = (couleur: string) => (couleur.match(/[\d.]+/g) ?? []).slice(0, 4).map(Number);
    const luminance = (couleur: string) => {
      const [r = 0, v = 0, b = 0] = rgb(couleur).map((c) => c / 255).map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * v + 0.0722 * b;
    };
    const rapport = (a: string, b: string) => {
      const [claire, sombre] = [luminance(a), luminance(b)].sort((x, y) => y - x) as [number, number];
      return (claire + 0.05) / (sombre + 0.05);
    };
    const fondAutour = (element: Element | null): string => {
      for (let courant = element?.parentElement; courant; courant = courant.parentElement) {
        const fond = getComputedStyle(courant).backgroundColor;
        const alpha = rgb(fond)[3];
        if (alpha === undefined || alpha > 0) return fond;
      }
      return getComputedStyle(document.body).backgroundColor;
    };
    const actif = document.activeElement as HTMLElement;
    const style = getComputedStyle(actif);
    const fond = fondAutour(actif);
    const champ = actif.matches("input, select, textarea");
    if (style.outlineStyle === "none") return `${actif.tagName} sans anneau`;
    return `${champ ? "champ" : actif.tagName} anneau ${rapport(style.outlineColor, fond).toFixed(2)} bord ${rapport(style.borderTopColor, fond).toFixed(2)}`;
  });
}
