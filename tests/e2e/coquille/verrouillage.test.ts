import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import {
  bancCoquille,
  capturer,
  deverrouiller,
  fermer,
  PIN_PROPRIETAIRE,
  raisonAffichee,
  saisirDeverrouillage,
  verrouillerSession,
} from "./banc";

const banc = bancCoquille();

const erreur = (page: Page) => page.getByRole("alert").innerText();
const champPin = (page: Page) => page.getByLabel("Code PIN (6 chiffres) *");
const statut = (page: Page) => page.locator(".veldor-pin-statut").innerText();
const tableauDeBord = (page: Page) => page.getByRole("heading", { name: /^Tableau de bord — / });
const ancien = { identifiant: "ancien", pin: "135791", role: "operateur", nom_complet: "Ancien Agent", actif: false };
const sessionUid = (page: Page) => page.evaluate(() => sessionStorage.getItem("veldor-session-uid"));

describe("écran de verrouillage", () => {
  it("refuse chaque saisie fautive avec son message, puis déverrouille sans tenir compte des majuscules", async () => {
    const session = await banc.proprietaire({}, [ancien]);
    const { page } = session;
    await verrouillerSession(page);
    expect(await raisonAffichee(page)).toBe("Session verrouillée manuellement.");
    expect(await sessionUid(page)).toBeNull();

    // One active account: the identifier is typed.
    expect(await page.getByLabel("Compte *").evaluate((champ) => champ.tagName)).toBe("INPUT");
    for (const [identifiant, pin, message] of [
      ["  ", PIN_PROPRIETAIRE, "Sélectionnez ou saisissez votre identifiant."],
      ["proprietaire", "24681", "Saisissez votre code PIN personnel à 6 chiffres."],
      ["paul", PIN_PROPRIETAIRE, "Identifiant introuvable sur cet appareil."],
      ["ancien", "135791", "Ce compte a été révoqué par le Propriétaire."],
    ] as const) {
      await saisirDeverrouillage(page, identifiant, pin);
      await expect.poll(() => erreur(page)).toBe(message);
      expect(await champPin(page).inputValue()).toBe(pin);
    }
    // Typing clears the error.
    await champPin(page).fill("1");
    expect(await page.getByRole("alert").count()).toBe(0);
    expect(await statut(page)).toBe("1 / 6 chiffres saisis");

    await saisirDeverrouillage(page, "proprietaire", "999999");
    await expect.poll(() => erreur(page)).toBe("Code PIN incorrect. Veuillez réessayer.");
    expect(await champPin(page).inputValue()).toBe("");
    expect(await page.getByLabel("Compte *").inputValue()).toBe("proprietaire");
    expect(await statut(page)).toBe("Saisissez vos 6 chiffres");
    await capturer(page, "verrouillage-pin-incorrect-1280");

    await champPin(page).fill("24a68-10");
    expect(await champPin(page).inputValue()).toBe("246810");
    expect(await statut(page)).toBe("PIN complet — prêt à déverrouiller");
    expect(await page.locator(".veldor-pin-point-plein").count()).toBe(6);
    await deverrouiller(page, "PROPRIETAIRE", PIN_PROPRIETAIRE);
    expect(await sessionUid(page)).not.toBeNull();
    await fermer(session);
  });

  it("liste les comptes actifs, montre la vérification en cours sans figer la page et laisse entrer un membre", async () => {
    const session = await banc.proprietaire({}, [{ identifiant: "julie", pin: "424242", role: "operateur", nom_complet: "Julie Nkounkou" }, ancien]);
    const { page } = session;
    await verrouillerSession(page);

    const liste = page.getByLabel("Compte *");
    expect(await liste.evaluate((champ) => champ.tagName)).toBe("SELECT");
    expect(await liste.locator("option").allInnerTexts()).toEqual(["proprietaire (proprietaire)", "Julie Nkounkou (julie)"]);
    expect(await liste.inputValue()).toBe("proprietaire");

    await liste.selectOption("julie");
    await champPin(page).fill("424242");
    await page.getByRole("button", { name: "Déverrouiller l'application" }).click();
    // The page answers while the 600,000-iteration derivation runs.
    const pendant = await page.evaluate(() => ({
      statut: document.querySelector(".veldor-pin-statut")?.textContent,
      bouton: document.querySelector<HTMLButtonElement>("button[type=submit]")?.textContent,
      desactive: document.querySelector<HTMLButtonElement>("button[type=submit]")?.disabled,
    }));
    expect(pendant).toEqual({ statut: "Vérification sécurisée…", bouton: "Vérification...", desactive: true });
    await tableauDeBord(page).waitFor();
    expect(await page.getByText("Session : Julie Nkounkou (Opérateur)").count()).toBe(1);
    await fermer(session);
  });
});

describe("verrouillage automatique", () => {
  it("garde la session 14 min 59 s sans saisie et la verrouille au contrôle des 15 minutes", async () => {
    const session = await banc.proprietaire({ horloge: true });
    const { page } = session;
    await page.clock.runFor("14:59");
    expect(await tableauDeBord(page).isVisible()).toBe(true);
    await page.clock.runFor("00:01");
    await page.getByRole("button", { name: "Déverrouiller l'application" }).waitFor();
    expect(await raisonAffichee(page)).toBe("Verrouillage automatique après 15 minutes d'inactivité.");
    expect(await sessionUid(page)).toBeNull();
    await deverrouiller(page, "proprietaire", PIN_PROPRIETAIRE);
    // Unlocking starts a fresh clock.
    await page.clock.runFor("14:00");
    expect(await tableauDeBord(page).isVisible()).toBe(true);
    await fermer(session);
  });

  it("compte une frappe ou un appui comme une activité", async () => {
    const session = await banc.proprietaire({ horloge: true });
    const { page } = session;
    await page.clock.runFor("10:00");
    await page.keyboard.press("Shift");
    await page.clock.runFor("10:00");
    await page.mouse.click(600, 700);
    await page.clock.runFor("14:30");
    expect(await tableauDeBord(page).isVisible()).toBe(true);
    await page.clock.runFor("00:45");
    await page.getByRole("button", { name: "Déverrouiller l'application" }).waitFor();
    await fermer(session);
  });

  it("verrouille au retour après 15 minutes en arrière-plan, pas après 14", async () => {
    const session = await banc.proprietaire({ horloge: true });
    const { page } = session;
    // The page is hidden and its timers do not run meanwhile (a minimised window).
    const basculer = (etat: "hidden" | "visible") =>
      page.evaluate((valeur) => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => valeur });
        document.dispatchEvent(new Event("visibilitychange"));
      }, etat);
    const avancerSansMinuteries = async (minutes: number) =>
      page.clock.setSystemTime((await page.evaluate(() => Date.now())) + minutes * 60000);

    await basculer("hidden");
    await avancerSansMinuteries(14);
    await basculer("visible");
    await page.mouse.click(600, 700);
    expect(await tableauDeBord(page).isVisible()).toBe(true);

    await basculer("hidden");
    await avancerSansMinuteries(15);
    await basculer("visible");
    await page.getByRole("button", { name: "Déverrouiller l'application" }).waitFor();
    expect(await raisonAffichee(page)).toBe("Verrouillage automatique après 15 minutes en arrière-plan.");
    expect(await sessionUid(page)).toBeNull();
    await fermer(session);
  });
});
