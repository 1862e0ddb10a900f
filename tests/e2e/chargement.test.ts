import type { Browser } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerChromium, servirDist } from "./navigateur";

let navigateur: Browser;
let serveur: Awaited<ReturnType<typeof servirDist>>;

beforeAll(async () => {
  serveur = await servirDist();
  navigateur = await lancerChromium();
});

afterAll(async () => {
  await navigateur?.close();
  await serveur?.fermer();
});

it("le paquet construit se charge dans Chromium sans erreur", async () => {
  const page = await navigateur.newPage();
  const erreurs: string[] = [];
  page.on("pageerror", (e) => erreurs.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error") erreurs.push(m.text());
  });
  // Every text the root shows, from the first render on.
  await page.addInitScript(() => {
    const textes: string[] = [];
    Object.assign(window, { textesRacine: textes });
    new MutationObserver(() => {
      const texte = document.getElementById("root")?.textContent ?? "";
      if (texte !== "" && textes.at(-1) !== texte) textes.push(texte);
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  await page.goto(serveur.url);
  await page.getByText("Initialisation de l'appareil maître").waitFor();
  const textes = await page.evaluate(() => (window as unknown as { textesRacine: string[] }).textesRacine);
  expect(textes[0]).toBe("Chargement de VELDOR Orvanel Pro...");
  expect(await page.title()).toBe("VELDOR Orvanel Pro — Application hors ligne VELDOR");
  expect(await page.evaluate(() => getComputedStyle(document.body).margin)).toBe("0px");
  expect(erreurs).toEqual([]);

  // Injected markup runs no script, neither a script element nor an event attribute.
  const injecte = await page.evaluate(async () => {
    const script = document.createElement("script");
    script.textContent = "window.scriptInjecte = true;";
    document.body.append(script);
    const conteneur = document.createElement("div");
    conteneur.innerHTML = '<img src="data:," onerror="window.attributInjecte = true">';
    document.body.append(conteneur);
    await new Promise((ok) => setTimeout(ok, 200));
    return ["scriptInjecte", "attributInjecte"].filter((nom) => nom in window);
  });
  expect(injecte).toEqual([]);
  expect(erreurs).toEqual([
    expect.stringMatching(/^Executing inline script violates the following Content Security Policy/),
    expect.stringMatching(/^Executing inline event handler violates the following Content Security Policy/),
  ]);
  await page.close();
});
