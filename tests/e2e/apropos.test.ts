import { describe, expect, it } from "vitest";
import { TEXTE_OBJET } from "../../ui/socle/identite";
import { bancNavigateur, capturer, ouvrirOutil, terminer } from "./ecransOutils";

const banc = bancNavigateur();

describe("écran À propos", () => {
  it("présente l'application, sa version, son objet et l'éditeur", async () => {
    const session = await banc.sessionProprietaire();
    const { page } = session;
    await ouvrirOutil(page, "À propos");
    await page.getByRole("heading", { name: "À propos — VELDOR Orvanel Pro" }).waitFor();
    const ecran = page.locator(".veldor-apropos");
    const texte = await ecran.innerText();
    expect(texte).toContain("Version publique 1.0.1");
    expect(texte).toContain(TEXTE_OBJET);
    expect(texte).toContain("Version publique : 1.0.1");
    await ecran.getByRole("heading", { name: "Éditeur officiel" }).waitFor();
    // Both logos are drawn, not broken images.
    const largeurs = () =>
      ecran.locator("img").evaluateAll((images) => images.map((image) => (image as HTMLImageElement).naturalWidth > 0));
    await expect.poll(largeurs).toEqual([true, true]);
    await capturer(page, "apropos");
    await terminer(session);
  });
});
