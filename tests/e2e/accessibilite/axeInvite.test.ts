// axe-core on the sharing screens: the owner's team screen while sharing, and a
// guest's screens served by the real LAN server on loopback (joining page,
// refused code, sign-in tabs, first access, working view, sign-out); both
// themes, 1280 and 390 px.
import { describe, expect, it } from "vitest";
import { installerProprietaire } from "../coquille/banc";
import { creerCollaborateur, nouveauVoeu, ouvrirModule, VOEUX } from "../partage/etapesInvite";
import { bancPartage } from "../partage/bancPartage";
import { adresseBoucle } from "../partage/hotePartage";
import { LARGEURS_AXE, releverAuxDeuxLargeurs } from "./axe";

const banc = bancPartage();
const nouvellePage = () => banc.nouvellePage(LARGEURS_AXE[0]);

describe("accessibilité du partage et des écrans d'un invité (axe-core, WCAG 2.1 A et AA)", { timeout: 600000 }, () => {
  it("aucune violation chez le Propriétaire qui partage, ni sur aucun écran de l'invité", async () => {
    const proprietaire = await nouvellePage();
    await banc.hote.brancher(proprietaire);
    await proprietaire.goto(banc.urlInterface);
    await installerProprietaire(proprietaire);
    await proprietaire.getByRole("navigation", { name: "Navigation principale" }).getByText("Équipe", { exact: true }).click();
    await proprietaire.getByRole("button", { name: "Activer le partage Wi-Fi local" }).click();
    await expect.poll(() => proprietaire.getByTestId("badge-partage").innerText(), { timeout: 60000 }).toMatch(/^Actif · http:\/\/[\d.]+:\d+$/);
    const base = adresseBoucle((await proprietaire.getByTestId("badge-partage").innerText()).slice("Actif · ".length));
    const code = await creerCollaborateur(proprietaire, "Julie Mabiala", "julie", "operateur");
    await proprietaire.getByTestId("bloc-invitation").waitFor();
    const releves = await releverAuxDeuxLargeurs(proprietaire, "Équipe (partage actif, invitation)");

    const invite = await nouvellePage();
    await invite.goto(`${base}/rejoindre-equipe`);
    await invite.getByRole("heading", { name: "Rejoindre l'équipe" }).waitFor();
    releves.push(...(await releverAuxDeuxLargeurs(invite, "Rejoindre")));

    await invite.getByLabel("Code d'invitation à 6 chiffres *").fill("12");
    await invite.getByRole("button", { name: "Valider le code d'invitation" }).click();
    await invite.getByText("Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.").waitFor({ timeout: 60000 });
    releves.push(...(await releverAuxDeuxLargeurs(invite, "Code refusé")));

    await invite.getByRole("tab", { name: "Connexion directe" }).click();
    await invite.getByRole("button", { name: "Se connecter à l'équipe" }).waitFor();
    releves.push(...(await releverAuxDeuxLargeurs(invite, "Connexion directe")));

    await invite.goto(`${base}/rejoindre-equipe?invite=${code}`);
    await invite.getByRole("button", { name: "Valider le code d'invitation" }).click();
    await invite.getByRole("heading", { name: "Connexion collaborateur" }).waitFor({ timeout: 60000 });
    releves.push(...(await releverAuxDeuxLargeurs(invite, "Premier accès")));

    await invite.setViewportSize(LARGEURS_AXE[0]);
    await invite.getByLabel("Mot de passe initial (remis par le Propriétaire) *").fill("initial1");
    await invite.getByLabel("Code PIN initial à 6 chiffres *").fill("111111");
    await invite.getByLabel("Nouveau mot de passe personnel (6+ car.) *").fill("personnel");
    await invite.getByLabel("Confirmer le nouveau mot de passe *").fill("autre-chose");
    await invite.getByLabel("Nouveau PIN (6 chiffres) *").fill("222222");
    await invite.getByLabel("Confirmer le nouveau PIN *").fill("222222");
    await invite.getByRole("button", { name: "Enregistrer mes accès et ouvrir l'application" }).click();
    await invite.getByText("La confirmation du nouveau mot de passe ne correspond pas.").waitFor({ timeout: 60000 });
    releves.push(...(await releverAuxDeuxLargeurs(invite, "Premier accès refusé")));

    await invite.setViewportSize(LARGEURS_AXE[0]);
    await invite.getByLabel("Confirmer le nouveau mot de passe *").fill("personnel");
    await invite.getByRole("button", { name: "Enregistrer mes accès et ouvrir l'application" }).click();
    await invite.getByText("Connecté au Wi-Fi équipe").waitFor({ timeout: 60000 });
    releves.push(...(await releverAuxDeuxLargeurs(invite, "Tableau de bord invité")));

    await invite.setViewportSize(LARGEURS_AXE[0]);
    await ouvrirModule(invite);
    await nouveauVoeu(invite, "Université de Lille");
    await invite.locator(".veldor-tableau tbody").getByText("Université de Lille").waitFor({ timeout: 60000 });
    releves.push(...(await releverAuxDeuxLargeurs(invite, `${VOEUX} (invité)`)));

    await invite.setViewportSize(LARGEURS_AXE[0]);
    await invite.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
    await invite.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).waitFor();
    releves.push(...(await releverAuxDeuxLargeurs(invite, "Formulaire invité")));

    await invite.setViewportSize(LARGEURS_AXE[0]);
    await invite.getByRole("button", { name: "Déconnexion", exact: true }).click();
    await invite.getByText("Vous avez été déconnecté de l'équipe.").waitFor({ timeout: 60000 });
    releves.push(...(await releverAuxDeuxLargeurs(invite, "Déconnecté")));

    expect(releves).toEqual([]);
    expect(await banc.fermerPages()).toEqual([]);
  });
});
