// Sharing between the owner's interface (Chromium, its bridge wired to a
// real LAN server process) and guest browsers that open that server on
// 127.0.0.1: invitations, first access, records both ways, offline queue,
// roles and revocation.
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { catalogueModules } from "../../../ui/catalogue";
import { installerProprietaire } from "../coquille/banc";
import { carteFormation, lireMagasin, ouvrirFormation, repondreEvaluation, texteCarteFormation } from "../formationOutils";
import { creerCollaborateur, lignes, message, nouveauVoeu, ouvrirModule, rejoindre, soumettreCollaborateur, VOEUX } from "./etapesInvite";
import { bancPartage } from "./bancPartage";
import { adresseBoucle } from "./hotePartage";

const dossierCaptures = resolve(import.meta.dirname, "../../../test-artefacts");
const TELEPHONE = { width: 390, height: 844 };

const banc = bancPartage();
const { nouvellePage } = banc;

async function capturer(page: Page, nom: string): Promise<void> {
  await mkdir(dossierCaptures, { recursive: true });
  // From the top, so that the sticky header sits where a user sees it.
  await page.evaluate(() => {
    window.scrollTo(0, 0);
    return new Promise(requestAnimationFrame);
  });
  await page.screenshot({ path: resolve(dossierCaptures, `partage-${nom}-390.png`), fullPage: true });
}

describe("partage Wi-Fi local entre le Propriétaire et deux invités", { timeout: 240000 }, () => {
  let proprietaire: Page;
  let julie: Page;
  let paul: Page;
  let base = "";
  const codes: Record<string, string> = {};

  it("le Propriétaire active le partage et crée deux collaborateurs avec leur invitation", async () => {
    proprietaire = await nouvellePage();
    await banc.hote.brancher(proprietaire);
    await proprietaire.goto(banc.urlInterface);
    await installerProprietaire(proprietaire);
    await proprietaire.getByRole("navigation", { name: "Navigation principale" }).getByText("Équipe", { exact: true }).click();
    await proprietaire.getByRole("heading", { name: "Partage Wi-Fi local multi-appareils" }).waitFor({ timeout: 60000 });
    expect(await proprietaire.getByTestId("badge-partage").innerText()).toBe("Serveur Wi-Fi arrêté");

    await proprietaire.getByRole("button", { name: "Activer le partage Wi-Fi local" }).click();
    await expect.poll(() => proprietaire.getByTestId("badge-partage").innerText()).toMatch(/^Actif · http:\/\/[\d.]+:\d+$/);
    const urlBase = (await proprietaire.getByTestId("badge-partage").innerText()).slice("Actif · ".length);
    base = adresseBoucle(urlBase);
    expect(await message(proprietaire)).toBe(
      `Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
    );
    await proprietaire.getByText("Aucun collaborateur connecté pour le moment.", { exact: false }).waitFor({ timeout: 60000 });

    codes.julie = await creerCollaborateur(proprietaire, "Julie Mabiala", "Julie", "operateur");
    const bloc = proprietaire.getByTestId("bloc-invitation");
    expect(await bloc.innerText()).toContain(`Lien exact : ${urlBase}/rejoindre-equipe?invite=${codes.julie}`);
    expect(await bloc.getByRole("img", { name: `QR Code invitation ${codes.julie}` }).getAttribute("src")).toMatch(/^data:image\/svg\+xml;charset=utf-8,/);

    await soumettreCollaborateur(proprietaire, "Paul Okemba", "JULIE", "lecteur");
    await expect.poll(() => message(proprietaire)).toBe("Cet identifiant existe déjà sur cet appareil.");
    codes.paul = await creerCollaborateur(proprietaire, "Paul Okemba", "paul", "lecteur");
    const comptes = proprietaire.getByRole("table", { name: "Comptes de l'équipe" });
    expect(await comptes.innerText()).toMatch(/julie\s+Julie Mabiala\s+Opérateur\s+À personnaliser\s+Actif/);
  });

  it("un invité ouvre le lien sur le serveur, personnalise ses accès au premier accès et se connecte", async () => {
    julie = await nouvellePage(TELEPHONE);
    await julie.goto(`${base}/rejoindre-equipe?invite=12ab34`);
    expect(await julie.getByLabel("Code d'invitation à 6 chiffres *").inputValue()).toBe("1234");
    await julie.getByRole("button", { name: "Valider le code d'invitation" }).click();
    await julie.getByText("Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.").waitFor({ timeout: 60000 });
    await capturer(julie, "rejoindre");

    await julie.goto(`${base}/rejoindre-equipe?invite=${codes.julie}`);
    await julie.getByRole("button", { name: "Valider le code d'invitation" }).click();
    await julie.getByRole("heading", { name: "Connexion collaborateur" }).waitFor({ timeout: 60000 });
    expect(await julie.getByLabel("Identifiant collaborateur *").getAttribute("readonly")).not.toBeNull();
    await julie.getByLabel("Mot de passe initial (remis par le Propriétaire) *").fill("initial1");
    await julie.getByLabel("Code PIN initial à 6 chiffres *").fill("111111");
    for (const [libelle, valeur] of [
      ["Nouveau mot de passe personnel (6+ car.) *", "personnel"],
      ["Confirmer le nouveau mot de passe *", "personnel"],
      ["Nouveau PIN (6 chiffres) *", "111111"],
      ["Confirmer le nouveau PIN *", "111111"],
    ]) {
      await julie.getByLabel(libelle!).fill(valeur!);
    }
    await julie.getByRole("button", { name: "Enregistrer mes accès et ouvrir l'application" }).click();
    await julie.getByText("Choisissez un PIN personnel différent du PIN initial.").waitFor({ timeout: 60000 });
    await capturer(julie, "premier-acces");

    await julie.getByLabel("Nouveau PIN (6 chiffres) *").fill("222222");
    await julie.getByLabel("Confirmer le nouveau PIN *").fill("222222");
    await julie.getByRole("button", { name: "Enregistrer mes accès et ouvrir l'application" }).click();
    await julie.getByText("Connecté au Wi-Fi équipe · Julie Mabiala (Opérateur)").waitFor({ timeout: 60000 });
    expect(await julie.getByText("Wi-Fi synchronisé").count()).toBe(1);
    await capturer(julie, "tableau-de-bord");

    // The owner receives the new secrets with the next pull, and sees the device.
    const comptes = proprietaire.getByRole("table", { name: "Comptes de l'équipe" });
    await expect.poll(() => comptes.innerText(), { timeout: 60000 }).toMatch(/julie\s+Julie Mabiala\s+Opérateur\s+Personnalisé/);
    await proprietaire.getByText("Appareils secondaires connectés (1)").waitFor({ timeout: 60000 });
    expect(await proprietaire.locator(".veldor-partage-appareils").innerText()).toContain("Julie Mabiala (julie)");

    // Signing out and in again with the personal secrets, by direct sign-in.
    await julie.getByRole("button", { name: "Déconnexion", exact: true }).click();
    await julie.getByText("Vous avez été déconnecté de l'équipe.").waitFor({ timeout: 60000 });
    await julie.getByRole("tab", { name: "Connexion directe" }).click();
    await julie.getByLabel("Identifiant collaborateur *").fill("JULIE");
    await julie.getByLabel("Mot de passe personnel *").fill("personnel");
    await julie.getByLabel("Code PIN personnel à 6 chiffres *").fill("222222");
    await julie.getByRole("button", { name: "Se connecter à l'équipe" }).click();
    await julie.getByText("Connecté au Wi-Fi équipe").waitFor({ timeout: 60000 });
  });

  it("les fiches d'un invité arrivent chez le Propriétaire, et celles du Propriétaire chez l'invité", async () => {
    await julie.setViewportSize({ width: 1280, height: 900 });
    await ouvrirModule(julie);
    await nouveauVoeu(julie, "Université de Nantes");
    await julie.getByText("Enregistrement créé avec succès.").waitFor({ timeout: 60000 });

    await ouvrirModule(proprietaire);
    await expect.poll(() => lignes(proprietaire), { timeout: 60000 }).toEqual([expect.stringContaining("Université de Nantes")]);
    await nouveauVoeu(proprietaire, "Université de Lille");
    await expect.poll(() => lignes(julie), { timeout: 60000 }).toHaveLength(2);

    // An operator edits but does not delete.
    await julie.locator(".veldor-tableau tbody tr", { hasText: "Université de Nantes" }).getByRole("button", { name: "Modifier" }).click();
    await julie.getByLabel("Formation visée *", { exact: true }).fill("Master 1");
    await julie.getByRole("button", { name: "Mettre à jour" }).click();
    await julie.getByText("Modifications enregistrées.").waitFor({ timeout: 60000 });
    await expect.poll(() => lignes(proprietaire), { timeout: 60000 }).toContainEqual(expect.stringContaining("Master 1"));
    expect(await julie.getByRole("button", { name: /Supprimer/ }).count()).toBe(0);
  });

  it("au repos, le Propriétaire ne pousse rien et l'invité ne retélécharge pas le snapshot", async () => {
    const { commandes } = banc.hote;
    const tirages = (depuis: number) => commandes.slice(depuis).filter((nom) => nom === "tirer_mutations_wifi").length;
    const lectures: { statut: number; octets: number }[] = [];
    julie.on("response", async (reponse) => {
      if (new URL(reponse.url()).pathname !== "/api/wifi/snapshot") return;
      const taille = (await reponse.request().sizes()).responseHeadersSize + (await reponse.body().catch(() => Buffer.alloc(0))).length;
      lectures.push({ statut: reponse.status(), octets: taille });
    });
    // The last changes reach the host within a cycle or two, and the guest reads them once.
    const calme = commandes.length;
    await expect.poll(() => tirages(calme), { timeout: 60000 }).toBeGreaterThanOrEqual(2);
    const luesAvant = lectures.length;
    await expect.poll(() => lectures.length, { timeout: 60000 }).toBeGreaterThan(luesAvant);
    const revision = async () => ((await (await fetch(`${base}/api/wifi/info`)).json()) as { revision: number }).revision;
    const avant = await revision();
    const debut = commandes.length;
    const premiere = lectures.length;
    await expect.poll(() => tirages(debut) >= 3 && lectures.length - premiere >= 2, { timeout: 60000 }).toBe(true);
    expect(commandes.slice(debut).filter((nom) => nom.startsWith("maj_"))).toEqual([]);
    expect(await revision()).toBe(avant);
    const auRepos = lectures.slice(premiere);
    expect(auRepos.map((lecture) => lecture.statut)).toEqual(auRepos.map(() => 304));
    for (const lecture of auRepos) expect(lecture.octets).toBeLessThan(1024);
  });

  it("un invité s'entraîne : ses fiches et sa progression restent dans son navigateur et n'arrivent jamais chez le Propriétaire", async () => {
    const voeux = catalogueModules[0]!;
    await ouvrirFormation(julie);
    expect(await julie.locator(".veldor-formation-entete-ecran strong").first().innerText()).toBe("Julie Mabiala");
    await carteFormation(julie, VOEUX).getByRole("button", { name: "S'entraîner en mode formation" }).click();
    const banniere = julie.getByRole("status").filter({ hasText: "Mode formation — Données fictives isolées" });
    await banniere.waitFor({ timeout: 60000 });
    await julie.getByText(`Aucun élément enregistré dans ${VOEUX}.`).waitFor({ timeout: 60000 });
    await nouveauVoeu(julie, "Université d'entraînement");
    await julie.getByText("Enregistrement créé avec succès.").waitFor({ timeout: 60000 });
    await julie.locator(".veldor-tableau tbody").getByText("Université d'entraînement").waitFor({ timeout: 60000 });

    await ouvrirFormation(julie);
    const attendu = "Fiches d'entraînement créées : 1 · Note : À évaluer";
    expect(await texteCarteFormation(julie, VOEUX, attendu)).toContain(attendu);
    await carteFormation(julie, VOEUX).getByRole("button", { name: "Passer l'évaluation (/20)" }).click();
    await repondreEvaluation(julie, voeux, 5);
    await julie.getByRole("button", { name: "Corriger et noter (/20)" }).click();
    await julie.getByText(`Évaluation réussie pour « ${VOEUX} » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !`).waitFor({ timeout: 60000 });
    await banniere.getByRole("button", { name: "Revenir au mode opérationnel" }).click();
    await banniere.waitFor({ state: "detached" });

    // Both stay in the guest's own database.
    const locales = (await lireMagasin(julie, voeux.table)).filter((fiche) => fiche.est_formation === true);
    expect(locales.map((fiche) => fiche.etablissement_ville)).toEqual(["Université d'entraînement"]);
    expect((await lireMagasin(julie, "formation")).map((e) => [e.id, e.note])).toEqual([["Julie Mabiala::module1", 20]]);

    // A real change made afterwards reaches the owner; the practice record, sent first if ever, never did.
    await ouvrirModule(julie);
    await julie.locator(".veldor-tableau tbody tr", { hasText: "Université de Nantes" }).getByRole("button", { name: "Modifier" }).click();
    await julie.getByLabel("Formation visée *", { exact: true }).fill("Master 2");
    await julie.getByRole("button", { name: "Mettre à jour" }).click();
    await julie.getByText("Modifications enregistrées.").waitFor({ timeout: 60000 });
    await expect.poll(() => lignes(proprietaire), { timeout: 20000 }).toContainEqual(expect.stringContaining("Master 2"));
    expect(await lignes(proprietaire)).toHaveLength(2);
    const chezProprietaire = JSON.stringify(await lireMagasin(proprietaire, voeux.table));
    expect(chezProprietaire).not.toContain("entraînement");
    expect(await lireMagasin(proprietaire, "formation")).toEqual([]);
    expect((await lignes(julie)).join(" ")).not.toContain("entraînement");
  }, 180000);

  it("un lecteur ne voit aucune action d'écriture ; les menus d'un invité n'ont ni paramètres, ni équipe, ni journal", async () => {
    paul = await nouvellePage();
    await rejoindre(paul, base, codes.paul!, "Paul Okemba");
    for (const absent of ["Paramètres", "Équipe", "Audit"]) {
      expect(await paul.getByRole("navigation", { name: "Navigation principale" }).getByText(absent, { exact: true }).count()).toBe(0);
    }
    expect(await paul.getByText("Charger des exemples (5 modules)").count()).toBe(0);

    // The guest's deadlines card reads the owner's tables held in memory: both
    // vœux are due on the day they were created, and their calendar downloads.
    const echeances = paul.getByTestId("carte-echeances");
    await expect.poll(() => paul.getByTestId("resume-echeances").innerText(), { timeout: 20000 }).toMatch(/^2 échéance\(s\) ouverte\(s\)/);
    expect(await echeances.locator(".veldor-echeance-detail").allInnerTexts()).toEqual([
      expect.stringMatching(/^Vœux · Date limite dépôt \d{2}\/\d{2}\/\d{4}$/),
      expect.stringMatching(/^Vœux · Date limite dépôt \d{2}\/\d{2}\/\d{4}$/),
    ]);
    const telechargement = paul.waitForEvent("download");
    await echeances.getByRole("button", { name: "Exporter le calendrier (.ics)" }).click();
    expect((await telechargement).suggestedFilename()).toMatch(/^echeances-\d{2}-\d{2}-\d{4}\.ics$/);

    await ouvrirModule(paul);
    await expect.poll(() => lignes(paul), { timeout: 60000 }).toHaveLength(2);
    expect(await paul.getByRole("button", { name: /Ajouter|Modifier|Supprimer|Importer/ }).count()).toBe(0);
  });

  it("serveur arrêté : la bannière passe hors ligne, la fiche est mise en file puis arrive au retour du serveur", async () => {
    await proprietaire.getByRole("navigation", { name: "Navigation principale" }).getByText("Équipe", { exact: true }).click();
    await proprietaire.getByRole("button", { name: "Arrêter le partage Wi-Fi" }).click();
    await expect.poll(() => proprietaire.getByTestId("badge-partage").innerText()).toBe("Serveur Wi-Fi arrêté");
    expect(await message(proprietaire)).toBe("Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.");
    expect(await proprietaire.getByText(/Appareils secondaires connectés/).count()).toBe(0);

    await julie.getByText("Hors ligne (brouillons locaux actifs)").waitFor({ timeout: 60000 });
    await nouveauVoeu(julie, "Université de Rennes");
    await julie.getByText("Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.").waitFor({ timeout: 60000 });
    await julie.getByText("· 1 opération(s) en attente").waitFor({ timeout: 60000 });
    expect(await lignes(julie)).toContainEqual(expect.stringContaining("Université de Rennes"));
    await julie.setViewportSize(TELEPHONE);
    await capturer(julie, "hors-ligne");
    await julie.setViewportSize({ width: 1280, height: 900 });

    await proprietaire.getByRole("button", { name: "Activer le partage Wi-Fi local" }).click();
    await julie.getByText("Connecté au Wi-Fi équipe").waitFor({ timeout: 60000 });
    await expect.poll(() => julie.getByText(/opération\(s\) en attente/).count(), { timeout: 60000 }).toBe(0);
    await ouvrirModule(proprietaire);
    await expect.poll(() => lignes(proprietaire), { timeout: 60000 }).toContainEqual(expect.stringContaining("Université de Rennes"));
  });

  it("dix PIN erronés bloquent l'identifiant et l'adresse ; le Propriétaire voit le blocage et le lève", async () => {
    await proprietaire.getByRole("navigation", { name: "Navigation principale" }).getByText("Équipe", { exact: true }).click();
    // An attacker on the Wi-Fi, straight at the API: each wait is sat out until the tenth refusal.
    const serveur = adresseBoucle((await proprietaire.getByTestId("badge-partage").innerText()).slice("Actif · ".length));
    const essai = (pin: string) =>
      fetch(`${serveur}/api/wifi/login`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ identifiant: "julie", pin_hash_hex: pin, mot_de_passe_hash_hex: "00" }),
      });
    let refus = 0;
    while (refus < 10) {
      const reponse = await essai(`faux${refus}`);
      if (reponse.status === 429) await new Promise((ok) => setTimeout(ok, 1000));
      else if (reponse.status === 401) refus += 1;
      else throw new Error(`réponse inattendue ${reponse.status}`);
    }
    expect(((await (await essai("encore")).json()) as { erreur: string }).erreur).toMatch(/^Trop de tentatives\. Réessayez après \d{2}:\d{2}\.$/);

    const liste = proprietaire.getByRole("region", { name: "Tentatives de connexion bloquées" });
    await expect.poll(() => liste.locator("tbody tr").allInnerTexts(), { timeout: 60000 }).toEqual([
      expect.stringMatching(/^Identifiant « julie »\s+10\s+\d{2}:\d{2}:\d{2}\s+Lever le blocage$/),
      expect.stringMatching(/^Adresse 127\.0\.0\.1\s+1[01]\s+\d{2}:\d{2}:\d{2}\s+Lever le blocage$/),
    ]);
    await capturer(proprietaire, "tentatives-bloquees");

    // Julie's own sign-in is held back too, until the owner lifts both blocks.
    await julie.getByRole("button", { name: "Déconnexion", exact: true }).click();
    await julie.getByText("Vous avez été déconnecté de l'équipe.").waitFor({ timeout: 60000 });
    const seConnecter = async () => {
      await julie.getByRole("tab", { name: "Connexion directe" }).click();
      await julie.getByLabel("Identifiant collaborateur *").fill("julie");
      await julie.getByLabel("Mot de passe personnel *").fill("personnel");
      await julie.getByLabel("Code PIN personnel à 6 chiffres *").fill("222222");
      await julie.getByRole("button", { name: "Se connecter à l'équipe" }).click();
    };
    await seConnecter();
    await julie.getByText(/^Trop de tentatives\. Réessayez après \d{2}:\d{2}\.$/).waitFor({ timeout: 60000 });

    await liste.getByRole("row", { name: /julie/ }).getByRole("button", { name: "Lever le blocage" }).click();
    await expect.poll(() => message(proprietaire)).toBe("Blocage levé : Identifiant « julie » peut réessayer.");
    await liste.getByRole("row", { name: /127\.0\.0\.1/ }).getByRole("button", { name: "Lever le blocage" }).click();
    await expect.poll(() => message(proprietaire)).toBe("Blocage levé : Adresse 127.0.0.1 peut réessayer.");
    await expect.poll(() => liste.count()).toBe(0);

    await seConnecter();
    await julie.getByText("Connecté au Wi-Fi équipe").waitFor({ timeout: 60000 });
  });

  it("révoquer le compte renvoie l'invité à l'écran de connexion", async () => {
    await proprietaire.getByRole("navigation", { name: "Navigation principale" }).getByText("Équipe", { exact: true }).click();
    const ligne = proprietaire.getByRole("table", { name: "Comptes de l'équipe" }).getByRole("row", { name: /paul/ });
    await ligne.getByRole("button", { name: "Révoquer" }).click();
    await expect.poll(() => message(proprietaire)).toBe("Accès de paul révoqué immédiatement.");
    await paul.getByRole("heading", { name: "Rejoindre l'équipe" }).waitFor({ timeout: 60000 });
    expect(await paul.locator(".veldor-erreur").innerText()).toMatch(/révoqu/);
    await ligne.getByRole("button", { name: "Réactiver" }).click();
    await expect.poll(() => message(proprietaire)).toBe("Compte paul réactivé.");
  });

  it("aucune erreur de page", async () => {
    expect(await banc.fermerPages()).toEqual([]);
  });
});
