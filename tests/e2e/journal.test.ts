import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { NOM_BASE } from "../../ui/store/base";
import { bancNavigateur, capturer, ouvrirOutil, terminer } from "./ecransOutils";

const banc = bancNavigateur();

/** Runs `travail` on the journal store of the page's database, outside the interface. */
function modifierJournal(page: Page, travail: "falsifier" | "remplir"): Promise<void> {
  return page.evaluate(
    ({ nomBase, travail }) =>
      new Promise<void>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const base = ouverture.result;
          const transaction = base.transaction("journal", "readwrite");
          const journal = transaction.objectStore("journal");
          if (travail === "falsifier") {
            const lecture = journal.getAll();
            lecture.onsuccess = () => {
              for (const entree of lecture.result) journal.put({ ...entree, details: `${entree.details} (modifié)` });
            };
          } else {
            // Ninety older entries, one a second on the first of January 2020.
            for (let n = 0; n < 90; n += 1) {
              const seconde = String(n % 60).padStart(2, "0");
              const minute = String(Math.floor(n / 60)).padStart(2, "0");
              journal.add({
                id: `ancienne-${n}`,
                horodatage: `2020-01-01T00:${minute}:${seconde}.000Z`,
                utilisateur: "archiviste",
                action: "MAJ_PARAMETRES",
                cible: `cible-${n}`,
                details: "",
                hash_precedent: "0".repeat(64),
                hash_courant: "f".repeat(64),
              });
            }
          }
          transaction.oncomplete = () => {
            base.close();
            resoudre();
          };
          transaction.onerror = () => rejeter(transaction.error);
        };
      }),
    { nomBase: NOM_BASE, travail },
  );
}

const lignes = (page: Page) => page.locator(".veldor-tableau-journal tbody tr");
const resultat = (page: Page) => page.locator(".veldor-journal [role=status]").innerText();

describe("écran du journal", () => {
  it("liste l'initialisation, vérifie la chaîne puis signale une entrée modifiée sans recharger le tableau", async () => {
    const session = await banc.sessionProprietaire();
    const { page } = session;
    await ouvrirOutil(page, "Audit");
    await page.getByRole("heading", { name: "Journal d'audit chaîné (SHA-256)" }).waitFor();
    await expect.poll(() => lignes(page).count()).toBe(1);
    const cellules = await lignes(page).first().locator("td").allInnerTexts();
    expect(cellules[0]).toMatch(/^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/);
    expect(cellules.slice(1, 4)).toEqual(["proprietaire", "INITIALISATION", "appareil_maitre"]);
    expect(cellules[4]).toMatch(/^[0-9a-f]{12}$/);

    await page.getByRole("button", { name: "Vérifier l'intégrité SHA-256" }).click();
    await expect.poll(() => resultat(page)).toBe("Chaîne SHA-256 intacte (1 entrées).");
    await capturer(page, "journal");

    await modifierJournal(page, "falsifier");
    await page.getByRole("button", { name: "Vérifier l'intégrité SHA-256" }).click();
    await expect.poll(() => resultat(page)).toBe("Anomalie détectée à l'index 0.");
    expect(await lignes(page).count()).toBe(1);
    await terminer(session);
  });

  it("montre les 80 entrées les plus récentes, la plus récente en premier", async () => {
    const session = await banc.sessionProprietaire();
    const { page } = session;
    await modifierJournal(page, "remplir");
    await ouvrirOutil(page, "Audit");
    await expect.poll(() => lignes(page).count()).toBe(80);
    expect(await lignes(page).first().locator("td").nth(2).innerText()).toBe("INITIALISATION");
    expect(await lignes(page).nth(1).locator("td").nth(3).innerText()).toBe("cible-89");
    expect(await lignes(page).last().locator("td").nth(3).innerText()).toBe("cible-11");
    await terminer(session);
  });
});
