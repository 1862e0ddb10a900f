import { describe, expect, it } from "vitest";
import {
  bancCoquille,
  capturer,
  fermer,
  installerProprietaire,
  LARGE,
  ouvrirConnexionInvite,
  PIN_PROPRIETAIRE,
  raisonAffichee,
  TELEPHONE,
} from "./banc";

const banc = bancCoquille();

describe("démarrage du shell", () => {
  it("montre l'assistant sous l'en-tête réduit, puis le tableau de bord, et garde la session au rechargement", async () => {
    const session = await banc.ouvrir();
    const { page, contexte } = session;
    await page.getByText("Initialisation de l'appareil maître").waitFor();
    const entete = page.getByRole("banner");
    expect(await entete.innerText()).toBe("VELDOR Orvanel Pro");
    expect(await entete.getByRole("button").count()).toBe(0);
    await capturer(page, "coquille-assistant-1280");

    // A blank organisation name gives the default one.
    await installerProprietaire(page);
    expect(await page.getByRole("heading", { level: 1 }).innerText()).toBe("Tableau de bord — Mon Entreprise");
    expect(await page.getByText("République du Congo · FCFA · Session :").innerText()).toBe(
      "République du Congo · FCFA · Session : proprietaire (Propriétaire)",
    );

    await page.reload();
    await page.getByRole("heading", { name: "Tableau de bord — Mon Entreprise" }).waitFor();
    expect(await page.getByRole("button", { name: "Déverrouiller l'application" }).count()).toBe(0);

    // A new window has its own session storage: it starts on the lock screen.
    const autre = await contexte.newPage();
    await autre.goto(page.url());
    await autre.getByRole("button", { name: "Déverrouiller l'application" }).waitFor();
    expect(await raisonAffichee(autre)).toBe("Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.");
    expect(await autre.getByLabel("Compte *").inputValue()).toBe("proprietaire");
    expect(await autre.getByRole("banner").getByRole("button").count()).toBe(0);
    await capturer(autre, "coquille-verrouillage-1280");
    await fermer(session);
  });

  it("garde la base d'une fenêtre à l'autre et déverrouille au téléphone", async () => {
    const session = await banc.ouvrir({ taille: TELEPHONE });
    const { page, contexte } = session;
    await installerProprietaire(page, "Proprietaire");
    const autre = await contexte.newPage();
    await autre.goto(page.url());
    await autre.getByLabel("Code PIN (6 chiffres) *").waitFor();
    await capturer(autre, "coquille-verrouillage-375");
    await autre.getByLabel("Code PIN (6 chiffres) *").fill(PIN_PROPRIETAIRE);
    await autre.getByRole("button", { name: "Déverrouiller l'application" }).click();
    await autre.getByRole("heading", { name: "Tableau de bord — Mon Entreprise" }).waitFor();
    await fermer(session);
  });

  it.each([
    ["en grand écran", LARGE],
    ["au téléphone", TELEPHONE],
  ])("la carte de connexion d'un invité fait au plus 500 px, centrée, à 24 px sous l'en-tête, %s", async (_cas, taille) => {
    const session = await banc.ouvrir({ taille });
    const { page } = session;
    await ouvrirConnexionInvite(page);
    const carte = await page.getByRole("region", { name: "Rejoindre l'équipe" }).boundingBox();
    const zone = await page.getByRole("main").boundingBox();
    if (!carte || !zone) throw new Error("carte ou zone principale invisible");
    expect(carte.width).toBeCloseTo(Math.min(500, zone.width - 24), 0);
    expect(carte.x - zone.x).toBeCloseTo(zone.x + zone.width - (carte.x + carte.width), 0);
    expect(carte.y - zone.y).toBeCloseTo(24, 0);
    await fermer(session);
  });
});
