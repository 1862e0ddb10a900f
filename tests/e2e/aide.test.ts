import { describe, expect, it } from "vitest";
import { catalogueModules } from "../../ui/catalogue";
import { bancNavigateur, capturer, ouvrirOutil, terminer } from "./ecransOutils";

const banc = bancNavigateur();

describe("écran d'aide", () => {
  it("montre la prise en main puis un onglet par module avec ses étapes, et ouvre le module", async () => {
    const session = await banc.sessionProprietaire();
    const { page } = session;
    await ouvrirOutil(page, "Aide");
    await page.getByRole("heading", { name: "Aide interactive hors ligne — VELDOR Orvanel Pro" }).waitFor();
    const panneau = page.getByRole("tabpanel");
    expect(await page.getByRole("tab", { selected: true }).innerText()).toBe("Prise en main");
    expect(await panneau.innerText()).toContain(
      "Dans Paramètres, exportez régulièrement une sauvegarde chiffrée AES-256-GCM protégée par votre phrase secrète. Verrouillez votre session en un clic avec le bouton cadenas dans la barre supérieure.",
    );
    expect(await panneau.locator("strong").allInnerTexts()).toEqual(["Paramètres"]);
    await capturer(page, "aide");

    for (const module of catalogueModules) {
      await page.getByRole("tab", { name: module.nomCourt, exact: true }).click();
      await panneau.getByRole("heading", { name: `Module : ${module.nom}` }).waitFor();
      const texte = await panneau.innerText();
      expect(texte).toContain(`Objet géré : ${module.objetCentral} · Document associé : ${module.documents[0]?.nom}.`);
      const etapes = await panneau.locator("ol li").allInnerTexts();
      expect(etapes).toHaveLength(4);
      expect(etapes[0]).toBe(
        "Touchez le bouton carré « + » en haut à droite de la liste pour ouvrir le formulaire de création.",
      );
      const obligatoires = module.champs.filter((champ) => champ.obligatoire).map((champ) => champ.libelle);
      expect(etapes[1]).toBe(`Renseignez les champs obligatoires : ${obligatoires.join(", ")}.`);
    }
    const dernier = catalogueModules.at(-1);
    await capturer(page, "aide-module");

    // From the keyboard: the arrows wrap round the row, Home and End go to its ends; the focus follows.
    const choisi = () => page.getByRole("tab", { selected: true }).evaluate((onglet) => [onglet.textContent?.trim(), onglet === document.activeElement]);
    await page.getByRole("tab", { selected: true }).focus();
    for (const [touche, attendu] of [
      ["Home", "Prise en main"],
      ["ArrowLeft", dernier?.nomCourt],
      ["ArrowRight", "Prise en main"],
      ["End", dernier?.nomCourt],
    ] as const) {
      await page.keyboard.press(touche);
      expect(await choisi(), touche).toEqual([attendu, true]);
    }

    await panneau.getByRole("button", { name: `Ouvrir ${dernier?.nom}` }).click();
    await page.getByRole("heading", { level: 1, name: dernier?.nom, exact: true }).waitFor();
    await terminer(session);
  });

  it("ouvre la formation", async () => {
    const session = await banc.sessionProprietaire();
    const { page } = session;
    await ouvrirOutil(page, "Aide");
    await page.getByRole("button", { name: "Ouvrir la Formation" }).click();
    await page.getByRole("heading", { level: 1, name: "Formation officielle — VELDOR Orvanel Pro" }).waitFor();
    await terminer(session);
  });
});
