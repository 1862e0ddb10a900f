import { readFile } from "node:fs/promises";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { NOM_BASE } from "../../ui/store/base";
import { bancNavigateur, capturer, lireEnregistrementBase, ouvrirOutil, terminer } from "./ecransOutils";

const banc = bancNavigateur();

const messageEquipe = (page: Page) => page.locator(".veldor-equipe-message p").innerText();
const dialogue = (page: Page) => page.getByRole("dialog", { name: "Résolution de conflit de synchronisation" });

async function ouvrirEquipe(page: Page): Promise<void> {
  await page.getByRole("navigation", { name: "Navigation principale" }).getByText("Équipe", { exact: true }).click();
  await page.getByRole("heading", { name: "Équipe & Wi-Fi local" }).waitFor();
}

async function genererExemples(page: Page): Promise<void> {
  await ouvrirOutil(page, "Paramètres");
  await page.getByRole("button", { name: "Générer des exemples" }).click();
  await page.getByText("15 exemples créés.").waitFor();
}

/** Exports a package from the team screen and gives its text (a plain browser downloads it). */
async function exporterPaquet(page: Page): Promise<{ nom: string; texte: string }> {
  const telechargement = page.waitForEvent("download");
  await page.getByRole("button", { name: "Exporter paquet sync (.json)" }).click();
  const fichier = await telechargement;
  await expect.poll(() => messageEquipe(page)).toMatch(/^Paquet de synchronisation exporté \(incluant 0 suppression\(s\)\)\. /);
  return { nom: fichier.suggestedFilename(), texte: await readFile(await fichier.path(), "utf8") };
}

async function importerPaquet(page: Page, texte: string): Promise<void> {
  await page
    .locator("label", { hasText: "Importer paquet sync (.json)" })
    .locator('input[type="file"]')
    .setInputFiles({ name: "paquet.json", mimeType: "application/json", buffer: Buffer.from(texte) });
}

/** Changes a record as another write would: new field value, next version, new operation. */
function modifierFiche(page: Page, table: string, id: string, champs: Record<string, unknown>): Promise<void> {
  return page.evaluate(
    ({ nomBase, table, id, champs }) =>
      new Promise<void>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const base = ouverture.result;
          const transaction = base.transaction(table, "readwrite");
          const magasin = transaction.objectStore(table);
          const lecture = magasin.get(id);
          lecture.onsuccess = () => {
            const fiche = lecture.result as Record<string, unknown>;
            magasin.put({
              ...fiche,
              ...champs,
              version_enregistrement: Number(fiche.version_enregistrement) + 1,
              op_uuid: crypto.randomUUID(),
              modifie_le: new Date().toISOString(),
            });
          };
          transaction.oncomplete = () => {
            base.close();
            resoudre();
          };
          transaction.onerror = () => rejeter(transaction.error);
        };
      }),
    { nomBase: NOM_BASE, table, id, champs },
  );
}

const lireFiche = (page: Page, table: string, id: string) => lireEnregistrementBase(page, NOM_BASE, table, id);

const VOEUX = "voeux_universites";
const PIECES = "pieces_dossier";

describe("paquets de synchronisation entre deux profils", () => {
  it("fusionne, signale les conflits et les résout dans le dialogue, un de chaque côté", async () => {
    const premier = await banc.sessionProprietaire();
    const second = await banc.sessionProprietaire();
    await genererExemples(premier.page);
    await ouvrirEquipe(premier.page);
    const paquet = await exporterPaquet(premier.page);
    expect(paquet.nom).toMatch(/^sync-orv-\d{13}\.json$/);
    expect(paquet.texte).toBe(JSON.stringify(JSON.parse(paquet.texte), null, 2));

    await ouvrirEquipe(second.page);
    await importerPaquet(second.page, paquet.texte);
    await expect
      .poll(() => messageEquipe(second.page))
      .toBe("Synchronisation : 15 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.");
    expect(await dialogue(second.page).count()).toBe(0);

    // The same three records changed apart on both profiles.
    const changes: [string, string, string, string][] = [
      [VOEUX, "ex-module1-1", "Accepté", "Refusé"],
      [VOEUX, "ex-module1-2", "Liste d'attente", "Choix définitif"],
      [PIECES, "ex-module2-1", "En cours", "Manquant urgent"],
    ];
    for (const [table, id, ici, ailleurs] of changes) {
      await modifierFiche(second.page, table, id, { statut: ici });
      await modifierFiche(premier.page, table, id, { statut: ailleurs });
    }
    const modifie = await exporterPaquet(premier.page);
    await importerPaquet(second.page, modifie.texte);
    await expect
      .poll(() => messageEquipe(second.page))
      .toBe("Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 3 conflit(s) à arbitrer.");

    const modale = dialogue(second.page);
    await modale.getByRole("heading", { name: "Conflit de synchronisation (3 restants)" }).waitFor();
    await expect.poll(() => modale.innerText()).toContain("Module : Vœux d'universités et admissions · Fiche ex-module1-1");
    expect(await modale.getByText("Conflit paquet local (.json)").count()).toBe(1);
    expect(await modale.getByRole("columnheader").allInnerTexts()).toEqual([
      "Champ",
      "Ma version locale (v2)",
      "Version distante / Maître (v2)",
    ]);
    const ligneStatut = modale.getByRole("row", { name: /Statut vœu/ });
    expect(await ligneStatut.getByRole("cell").allInnerTexts()).toEqual(["Accepté", "Refusé"]);
    expect(await ligneStatut.evaluate((ligne) => getComputedStyle(ligne.querySelector("td") as Element).fontWeight)).toBe("700");
    const ligneCode = modale.getByRole("row", { name: /Code vœu/ });
    expect(await ligneCode.evaluate((ligne) => getComputedStyle(ligne.querySelector("td") as Element).fontWeight)).not.toBe("700");
    await capturer(second.page, "conflit-paquet");

    await modale.getByRole("button", { name: "Garder ma version locale" }).click();
    await modale.getByRole("heading", { name: "Conflit de synchronisation (2 restants)" }).waitFor();
    expect(await messageEquipe(second.page)).toBe("Conflit résolu sur ex-module1 (version locale conservée).");
    await modale.getByRole("button", { name: "Prendre la version distante" }).click();
    await modale.getByRole("heading", { name: "Conflit de synchronisation (1 restant)" }).waitFor();
    expect(await messageEquipe(second.page)).toBe("Conflit résolu sur ex-module1 (version distante appliquée).");
    expect(await modale.innerText()).toContain("Module : Pièces");

    expect(await lireFiche(second.page, VOEUX, "ex-module1-1")).toMatchObject({ statut: "Accepté", version_enregistrement: 3 });
    expect(await lireFiche(second.page, VOEUX, "ex-module1-2")).toMatchObject({
      statut: "Choix définitif",
      version_enregistrement: 3,
    });

    await modale.getByRole("button", { name: "Reporter" }).click();
    await expect.poll(() => modale.count()).toBe(0);
    expect(await lireFiche(second.page, PIECES, "ex-module2-1")).toMatchObject({ statut: "En cours", version_enregistrement: 2 });

    // The postponed conflict comes back with the same package; the back request empties the list too.
    await importerPaquet(second.page, modifie.texte);
    await expect
      .poll(() => messageEquipe(second.page))
      .toBe("Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.");
    await modale.getByRole("heading", { name: "Conflit de synchronisation (1 restant)" }).waitFor();
    await second.page.evaluate(() => window.dispatchEvent(new Event("veldor-back")));
    await expect.poll(() => modale.count()).toBe(0);
    expect(await second.page.getByRole("heading", { name: "Équipe & Wi-Fi local" }).count()).toBe(1);

    // The first profile takes the resolved records back: both are newer there.
    const resolu = await exporterPaquet(second.page);
    await importerPaquet(premier.page, resolu.texte);
    await expect
      .poll(() => messageEquipe(premier.page))
      .toBe("Synchronisation : 0 ajouté(s), 2 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.");
    expect(await lireFiche(premier.page, VOEUX, "ex-module1-1")).toMatchObject({ statut: "Accepté", version_enregistrement: 3 });
    await dialogue(premier.page).getByRole("button", { name: "Reporter" }).click();

    await terminer(premier);
    await terminer(second);
  });

  it("refuse un fichier qui n'est pas un paquet, et accepte deux fois le même fichier", async () => {
    const session = await banc.sessionProprietaire();
    await ouvrirEquipe(session.page);
    for (let fois = 0; fois < 2; fois += 1) {
      await session.page.getByRole("button", { name: "Exporter paquet sync (.json)" }).focus();
      await importerPaquet(session.page, "{ pas du json");
      await expect.poll(() => messageEquipe(session.page)).toBe("Fichier de synchronisation invalide.");
      await importerPaquet(session.page, JSON.stringify({ version_format: 1, tables: {}, tombstones: [] }));
      await expect
        .poll(() => messageEquipe(session.page))
        .toBe("Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.");
    }
    await terminer(session);
  });
});
