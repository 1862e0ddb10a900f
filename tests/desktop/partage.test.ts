// The whole sharing path with real parts: the executable as the owner,
// driven through WebKitWebDriver, starts its LAN server; three guests in
// Chromium open it on 127.0.0.1, join with their invitation and work.
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { lancerChromium } from "../e2e/navigateur";
import { lignes, nouveauVoeu, ouvrirModule, rejoindre, VOEUX } from "../e2e/partage/etapesInvite";
import { activerPartage, creerCollaborateur as creer, creerProprietaire, ouvrirEquipe as ouvrir } from "./partage/equipeProprietaire";
import { contient, dossiersTemporaires, Pilote, type Session } from "./webdriver";

const dossiers = dossiersTemporaires();
const pilote = new Pilote();
let session: Session;
let navigateur: Browser;
const erreursInvites: string[] = [];

async function invite(): Promise<Page> {
  const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await contexte.newPage();
  page.on("pageerror", (erreur) => erreursInvites.push(erreur.message));
  return page;
}

const ouvrirEquipe = () => ouvrir(session);
const creerCollaborateur = (nom: string, identifiant: string, role: string) => creer(session, nom, identifiant, role);

describe("partage Wi-Fi local avec l'exécutable comme appareil maître", { timeout: 240000 }, () => {
  let base = "";
  const codes: Record<string, string> = {};
  let julie: Page;
  let awa: Page;

  beforeAll(async () => {
    await pilote.demarrer({ HOME: dossiers.maison, XDG_DATA_HOME: dossiers.donnees, LOCALAPPDATA: "", USERPROFILE: "" });
    navigateur = await lancerChromium();
  });
  afterAll(async () => {
    await navigateur?.close();
    await session?.fermer().catch(() => undefined);
    await pilote.arreter();
    dossiers.nettoyer();
  });

  it("le Propriétaire démarre le partage et crée trois collaborateurs", async () => {
    session = await pilote.ouvrirSession();
    await creerProprietaire(session);
    await ouvrirEquipe();
    base = await activerPartage(session);
    codes.julie = await creerCollaborateur("Julie Mabiala", "julie", "operateur");
    codes.awa = await creerCollaborateur("Awa Ngoma", "awa", "gestionnaire");
    codes.paul = await creerCollaborateur("Paul Okemba", "paul", "lecteur");
  });

  it("les invités rejoignent et leurs fiches arrivent dans l'écran du module du Propriétaire", async () => {
    julie = await invite();
    awa = await invite();
    await rejoindre(julie, base, codes.julie!, "Julie Mabiala");
    await rejoindre(awa, base, codes.awa!, "Awa Ngoma");
    await session.attendre(contient("Appareils secondaires connectés (2)"), 60000);
    await session.attendre(`return (document.body.innerText.match(/Personnalisé/g) ?? []).length === 2`, 60000);

    await session.cliquer(await session.bouton(VOEUX));
    await ouvrirModule(julie);
    await nouveauVoeu(julie, "Université de Nantes");
    await julie.getByText("Enregistrement créé avec succès.").waitFor({ timeout: 60000 });
    await session.attendre(contient("Université de Nantes"), 60000);

    await julie.locator(".veldor-tableau tbody tr", { hasText: "Université de Nantes" }).getByRole("button", { name: "Modifier" }).click();
    await julie.getByLabel("Formation visée *", { exact: true }).fill("Master 1");
    await julie.getByRole("button", { name: "Mettre à jour" }).click();
    await julie.getByText("Modifications enregistrées.").waitFor({ timeout: 60000 });
    await session.attendre(contient("Master 1"), 60000);
    // An operator has no delete action.
    expect(await julie.getByRole("button", { name: /Supprimer/ }).count()).toBe(0);
  });

  it("un lecteur n'a aucune action d'écriture", async () => {
    const paul = await invite();
    await rejoindre(paul, base, codes.paul!, "Paul Okemba");
    await ouvrirModule(paul);
    await expect.poll(() => lignes(paul), { timeout: 60000 }).toHaveLength(1);
    expect(await paul.getByRole("button", { name: /Ajouter|Modifier|Supprimer|Importer/ }).count()).toBe(0);
    await paul.context().close();
  });

  it("deux invités modifient la même fiche : 409 et dialogue de conflit chez le second", async () => {
    await ouvrirModule(awa);
    await expect.poll(() => lignes(awa), { timeout: 60000 }).toContainEqual(expect.stringContaining("Master 1"));
    for (const page of [julie, awa]) {
      await page.locator(".veldor-tableau tbody tr", { hasText: "Université de Nantes" }).getByRole("button", { name: "Modifier" }).click();
    }
    await awa.getByLabel("Formation visée *", { exact: true }).fill("Master 2 (Awa)");
    await awa.getByRole("button", { name: "Mettre à jour" }).click();
    await awa.getByText("Modifications enregistrées.").waitFor({ timeout: 60000 });
    await julie.getByLabel("Formation visée *", { exact: true }).fill("Master 2 (Julie)");
    await julie.getByRole("button", { name: "Mettre à jour" }).click();
    const dialogue = julie.getByRole("dialog", { name: "Résolution de conflit de synchronisation" });
    await dialogue.waitFor({ timeout: 60000 });
    expect(await dialogue.innerText()).toContain("Master 2 (Awa)");
    await dialogue.getByRole("button", { name: "Garder ma version locale" }).click();
    await dialogue.waitFor({ state: "detached" });
    await session.attendre(contient("Master 2 (Julie)"), 60000);
  });

  it("serveur arrêté : hors ligne, fiche en file, puis reçue par le Propriétaire au retour du serveur", async () => {
    await ouvrirEquipe();
    await session.cliquer(await session.bouton("Arrêter le partage Wi-Fi"));
    await session.attendre(contient("Serveur Wi-Fi arrêté"), 60000);
    await awa.getByText("Hors ligne (brouillons locaux actifs)").waitFor({ timeout: 60000 });
    await nouveauVoeu(awa, "Université de Rennes");
    await awa.getByText("· 1 opération(s) en attente").waitFor({ timeout: 60000 });
    await session.cliquer(await session.bouton("Activer le partage Wi-Fi local"));
    await session.attendre(contient("Actif · http://"), 60000);
    await awa.getByText("Connecté au Wi-Fi équipe").waitFor({ timeout: 60000 });
    await session.cliquer(await session.bouton(VOEUX));
    await session.attendre(contient("Université de Rennes"), 60000);
  });

  it("révoquer le compte renvoie l'invité à l'écran de connexion", async () => {
    await ouvrirEquipe();
    await session.cliquer(
      await session.element(
        `const ligne = [...document.querySelectorAll("tr")].find((tr) => tr.cells[0]?.textContent === "julie");
         return [...(ligne?.querySelectorAll("button") ?? [])].find((b) => b.textContent === "Révoquer") ?? null;`,
      ),
    );
    await session.attendre(contient("Accès de julie révoqué immédiatement."), 60000);
    await julie.getByRole("heading", { name: "Rejoindre l'équipe" }).waitFor({ timeout: 60000 });
    expect(erreursInvites).toEqual([]);
  });
});
