// A field's "?" hint: a button reached with Tab or a tap, whose bubble is read
// out and closes with Escape; the input is described by the hint, on phones too.
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer, installerProprietaire, LARGE } from "../coquille/banc";

const banc = bancCoquille();
const PHONE = { width: 390, height: 844 };
const LIBELLE = "Université & Ville";

async function nouveauVoeu(page: Page): Promise<void> {
  await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button").filter({ hasText: "Vœux" }).first().click();
  await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
  await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).waitFor();
}

/** The description Chromium computes for an element, as a screen reader receives it. */
async function descriptionCalculee(page: Page, element: Locator): Promise<string> {
  const id = await element.getAttribute("id");
  const cdp = await page.context().newCDPSession(page);
  const { root } = await cdp.send("DOM.getDocument", { depth: 0 });
  const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector: `[id="${id}"]` });
  const { nodes } = await cdp.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
  await cdp.detach();
  return String(nodes[0]?.description?.value ?? "");
}

describe("aide d'un champ (« ? »)", () => {
  it("au clavier : Tab l'atteint, Entrée montre l'aide annoncée, Échap la ferme sans quitter le formulaire", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await installerProprietaire(page);
    await nouveauVoeu(page);
    const saisie = page.getByLabel(`${LIBELLE} *`, { exact: true });
    const indication = (await page.locator(".veldor-field", { has: saisie }).locator(".veldor-field-hint").innerText()).trim();
    expect(indication.length).toBeGreaterThan(5);
    expect(await descriptionCalculee(page, saisie)).toBe(indication);

    // From the field before, Tab reaches the "?" before the input.
    await page.getByLabel("Code vœu *", { exact: true }).focus();
    await page.keyboard.press("Tab");
    const bouton = page.getByRole("button", { name: `Aide : ${LIBELLE}` });
    expect(await bouton.evaluate((element) => element === document.activeElement)).toBe(true);
    expect(await bouton.getAttribute("aria-expanded")).toBe("false");
    const zone = page.locator(`#${await bouton.getAttribute("aria-controls")}`);
    expect(await zone.getAttribute("role")).toBe("status");
    expect(await zone.innerText()).toBe("");

    await page.keyboard.press("Enter");
    expect(await bouton.getAttribute("aria-expanded")).toBe("true");
    expect((await zone.innerText()).trim()).toBe(indication);
    expect(await zone.locator(".veldor-aide-bulle").isVisible()).toBe(true);

    await page.keyboard.press("Escape");
    expect(await bouton.getAttribute("aria-expanded")).toBe("false");
    expect(await zone.innerText()).toBe("");
    expect(await bouton.evaluate((element) => element === document.activeElement)).toBe(true);
    expect(await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).isVisible()).toBe(true);

    // Space opens it too; Tab onwards closes it and reaches the input.
    await page.keyboard.press("Space");
    expect((await zone.innerText()).trim()).toBe(indication);
    await page.keyboard.press("Tab");
    expect(await saisie.evaluate((element) => element === document.activeElement)).toBe(true);
    expect(await zone.innerText()).toBe("");
    await fermer(session);
  });

  it("sur un téléphone : l'indication sous le champ est masquée, mais une pression sur « ? » l'affiche dans l'écran", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await installerProprietaire(page);
    await nouveauVoeu(page);
    const saisie = page.getByLabel(`${LIBELLE} *`, { exact: true });
    const indication = (await page.locator(".veldor-field", { has: saisie }).locator(".veldor-field-hint").innerText()).trim();
    await page.setViewportSize(PHONE);
    expect(await page.locator(".veldor-field", { has: saisie }).locator(".veldor-field-hint").isVisible()).toBe(false);
    // Still the input's description for a screen reader.
    expect(await descriptionCalculee(page, saisie)).toBe(indication);

    // Every hint of the form opens inside the phone's width, the right-hand half fields too.
    const boutons = page.getByRole("button", { name: /^Aide : / });
    expect(await boutons.count()).toBeGreaterThan(5);
    for (const bouton of await boutons.all()) {
      await bouton.click();
      const bulle = page.locator(".veldor-aide-bulle");
      const boite = await bulle.boundingBox();
      expect(boite, await bouton.getAttribute("aria-label") ?? "").not.toBeNull();
      expect(boite!.x).toBeGreaterThanOrEqual(0);
      expect(boite!.x + boite!.width).toBeLessThanOrEqual(PHONE.width);
      expect((await bulle.innerText()).trim().length).toBeGreaterThan(0);
    }
    // A press elsewhere closes the last one.
    await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).click();
    expect(await page.locator(".veldor-aide-bulle").count()).toBe(0);
    await fermer(session);
  });
});
