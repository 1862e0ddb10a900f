import { describe, expect, it } from "vitest";
import { NOM_BASE } from "../../ui/store/base";
import { bancNavigateur, capturer, lireEntreeBase, terminer } from "./ecransOutils";

const banc = bancNavigateur();

const champ = {
  identifiant: "Identifiant du Propriétaire *",
  pin: "Code PIN personnel (6 chiffres) *",
  pays: "Pays et devise (CFA / RDC hors ligne) *",
  structure: "Nom de votre structure",
  ville: "Ville de signature",
  signataire: "Nom complet du signataire",
  fonction: "Fonction du signataire",
};

describe("assistant d'initialisation", () => {
  it("refuse un identifiant vide et un PIN de cinq chiffres, sans rien créer", async () => {
    const session = await banc.nouvelleSession();
    const { page } = session;
    await expect.poll(() => page.getByText("Initialisation de l'appareil maître").isVisible()).toBe(true);
    await capturer(page, "assistant-etape1");

    await page.getByLabel(champ.identifiant).fill("   ");
    await page.getByLabel(champ.pin).fill("123456");
    await page.getByRole("button", { name: "Créer le compte et démarrer" }).click();
    await expect.poll(() => page.getByRole("alert").innerText()).toBe("L'identifiant Propriétaire est obligatoire.");

    await page.getByLabel(champ.identifiant).fill("proprietaire");
    // A pasted PIN with separators keeps its digits.
    await page.getByLabel(champ.pin).fill("12 34-5");
    expect(await page.getByLabel(champ.pin).inputValue()).toBe("12345");
    await page.getByRole("button", { name: "Créer le compte et démarrer" }).click();
    await expect.poll(() => page.getByRole("alert").innerText()).toBe("Le code PIN doit comporter exactement 6 chiffres.");
    await expect.poll(() => page.getByLabel(champ.pin).evaluate((saisie) => saisie === document.activeElement)).toBe(true);
    expect(await lireEntreeBase(page, NOM_BASE, "parametres", "structure")).toBeUndefined();
    await terminer(session);
  });

  it("garde son brouillon sans le PIN quand la fenêtre est rechargée à l'étape 2", async () => {
    const session = await banc.nouvelleSession();
    const { page } = session;
    await page.getByLabel(champ.pin).fill("135790");
    await page.getByLabel(champ.pays).selectOption("SN");
    await page.getByRole("button", { name: "Configurer ma structure" }).click();
    await page.getByLabel(champ.structure).fill("Cabinet Téranga Études");
    await page.getByLabel(champ.signataire).fill("Awa Ndiaye");
    await capturer(page, "assistant-etape2");
    expect(await page.evaluate(() => localStorage.getItem("veldor-assistant-draft-v1"))).not.toContain("135790");

    await page.reload();
    await expect.poll(() => page.getByLabel(champ.structure).inputValue()).toBe("Cabinet Téranga Études");
    expect(await page.getByLabel(champ.signataire).inputValue()).toBe("Awa Ndiaye");
    expect(await page.getByLabel(champ.ville).inputValue()).toBe("Brazzaville");
    await page.getByRole("button", { name: "Précédent" }).click();
    expect(await page.getByLabel(champ.pin).inputValue()).toBe("");
    expect(await page.getByLabel(champ.pays).inputValue()).toBe("SN");
    await terminer(session);
  });

  it("crée le compte avec les valeurs par défaut et mène au tableau de bord", async () => {
    const session = await banc.nouvelleSession();
    const { page } = session;
    await page.getByLabel(champ.pin).fill("246810");
    await page.getByRole("button", { name: "Configurer ma structure" }).click();
    await page.getByLabel(champ.fonction).fill("");
    await page.getByRole("button", { name: "Créer le compte et démarrer" }).click();
    await page.getByRole("heading", { name: "Tableau de bord — Mon Entreprise" }).waitFor();

    expect(await lireEntreeBase(page, NOM_BASE, "parametres", "structure")).toMatchObject({
      nomOrganisme: "Mon Entreprise",
      paysCode: "CG",
      devise: "FCFA",
      villeSignature: "Brazzaville",
      signataireFonction: "Le Responsable",
      signataireNom: "",
    });
    expect(await page.evaluate(() => localStorage.getItem("veldor-assistant-draft-v1"))).toBeNull();
    await terminer(session);
  });
});
