// Shared steps of the training browser tests: the training screen and the
// evaluation's answers.
import type { Page } from "playwright-core";
import type { DefinitionModule } from "../../ui/catalogue";
import { questionsEvaluation } from "../../ui/formation/evaluation";
import { NOM_BASE } from "../../ui/store/base";

export const TITRE_FORMATION = "Formation officielle — VELDOR Orvanel Pro";

/** Opens the training screen from the side bar. */
export async function ouvrirFormation(page: Page): Promise<void> {
  await page.getByRole("navigation", { name: "Navigation principale" }).getByText("Formation", { exact: true }).click();
  await page.getByRole("heading", { level: 1, name: TITRE_FORMATION }).waitFor();
}

/** A module's card on the training screen. */
export const carteFormation = (page: Page, nom: string) => page.getByRole("listitem", { name: nom, exact: true });

/**
 * The card's text once it says `attendu`, or as it is after 10 s: the practice
 * counts are read from the store after the screen is drawn.
 */
export async function texteCarteFormation(page: Page, nom: string, attendu: string): Promise<string> {
  const carte = carteFormation(page, nom);
  await carte.filter({ hasText: attendu }).waitFor({ timeout: 10000 }).catch(() => undefined);
  return carte.innerText();
}

/** Checks, question after question, the right option while `justes` lasts, then a wrong one; `nombre` questions in all. */
export async function repondreEvaluation(page: Page, module: DefinitionModule, justes: number, nombre = 5): Promise<void> {
  for (const [rang, question] of questionsEvaluation(module).slice(0, nombre).entries()) {
    const groupe = page.getByRole("group", { name: `Question ${rang + 1}/5 — ${question.enonce}` });
    const choisie = rang < justes ? question.bonneReponse : (question.bonneReponse + 1) % 3;
    await groupe.getByRole("radio", { name: question.options[choisie], exact: true }).check();
  }
}

/** Every entry of a store of the page's own database, read outside the interface. */
export function lireMagasin(page: Page, magasin: string): Promise<Record<string, unknown>[]> {
  return page.evaluate(
    ({ nomBase, magasin }) =>
      new Promise<Record<string, unknown>[]>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const lecture = ouverture.result.transaction(magasin).objectStore(magasin).getAll();
          lecture.onsuccess = () => {
            ouverture.result.close();
            resoudre(lecture.result as Record<string, unknown>[]);
          };
          lecture.onerror = () => rejeter(lecture.error);
        };
      }),
    { nomBase: NOM_BASE, magasin },
  );
}
