// Shared steps of the interface benchmarks: a private build of the interface
// served on 127.0.0.1, Debian's Chromium, records shaped like the samples, and
// timings taken inside the page so that the driver's round trips stay out.
import { execFile } from "node:child_process";
import { mkdtemp, rm, symlink } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { promisify } from "node:util";
import type { Browser, Page } from "playwright-core";
import { build } from "vite";
import { catalogueModules, fichesExemples, type DefinitionModule } from "../../ui/catalogue";
import { installerProprietaire } from "../../tests/e2e/coquille/banc";
import { LARGE } from "../../tests/e2e/ecranModuleOutils";
import { lancerChromium, servirDossier } from "../../tests/e2e/navigateur";

export { ajouterFiches, chargerExemples, compteur } from "../../tests/e2e/ecranModuleOutils";
export { catalogueModules };
export { avancementDossier } from "../../ui/accueil/avancement";
export { rassemblerEcheances } from "../../ui/accueil/echeances";
export { rassemblerRelances } from "../../ui/accueil/relances";

const racine = resolve(import.meta.dirname, "../..");

export interface Banc {
  navigateur: Browser;
  /** A new browser context (its own database) whose owner has completed the assistant. */
  nouvelleInstallation: (preparer?: (page: Page) => Promise<void>) => Promise<Page>;
  fermer: () => Promise<void>;
}

/** The sources of a git revision in a temporary folder, with this checkout's node_modules. */
async function extraireRevision(revision: string): Promise<string> {
  const dossier = await mkdtemp(join(tmpdir(), "veldor-banc-revision-"));
  await promisify(execFile)("sh", ["-c", 'git -C "$1" archive "$2" | tar -x -C "$3"', "sh", racine, revision, dossier]);
  await symlink(resolve(racine, "node_modules"), join(dossier, "node_modules"));
  return dossier;
}

/**
 * Builds the interface into its own folder (another build may empty dist/
 * while we measure); with a git revision, that revision's interface instead,
 * to be measured against this one in the same run.
 */
export async function preparerBanc(revision?: string): Promise<Banc> {
  const dossier = await mkdtemp(join(tmpdir(), "veldor-banc-interface-"));
  const sources = revision ? await extraireRevision(revision) : racine;
  // The module runner that loaded this file set NODE_ENV to development: measure React's production build.
  process.env.NODE_ENV = "production";
  await build({ configFile: resolve(sources, "vite.config.ts"), logLevel: "error", build: { outDir: dossier, emptyOutDir: true } });
  if (revision) await rm(sources, { recursive: true, force: true });
  const [serveur, navigateur] = await Promise.all([servirDossier(dossier), lancerChromium()]);
  return {
    navigateur,
    async nouvelleInstallation(preparer) {
      const page = await (await navigateur.newContext({ viewport: LARGE })).newPage();
      page.on("pageerror", (erreur) => console.error("erreur de la page :", erreur.message));
      await preparer?.(page);
      await page.goto(serveur.url);
      await installerProprietaire(page);
      return page;
    },
    async fermer() {
      await navigateur.close();
      await serveur.fermer();
      await rm(dossier, { recursive: true, force: true });
    },
  };
}

/** `nombre` ordinary records cycling through the module's samples, each with its own first-column value. */
export function fichesSemblables(module: DefinitionModule, nombre: number): Record<string, unknown>[] {
  const modeles = fichesExemples(module, "").map((fiche) => {
    const valeurs: Record<string, unknown> = { ...fiche };
    for (const cle of ["id", "op_uuid", "cree_le", "modifie_le", "est_exemple", "est_formation"]) delete valeurs[cle];
    return valeurs;
  });
  const colonne = module.colonnes[0] ?? "id";
  return Array.from({ length: nombre }, (_, rang) => {
    const modele = modeles[rang % modeles.length]!;
    return { ...modele, [colonne]: `${String(modele[colonne])}-${rang + 1}` };
  });
}

export interface Guet {
  /** Element whose text is watched. */
  selecteur: string;
  /** Event that starts the clock; none: the navigation's start. */
  evenement?: "click" | "keydown";
  /** Text that ends the wait; none: any text other than `avant`. */
  attendu?: string;
  avant?: string;
  /** A regular expression the text must match to end the wait, instead of `attendu`. */
  motif?: string;
  /** Name of the measure, so that several can be watched on one page. */
  nom?: string;
  /**
   * Stop at the start of the frame that draws the text, not after the task
   * that follows it: work queued behind that frame (cards filling in) stays out.
   */
  auCadre?: boolean;
}

export interface Mesure {
  ms: number;
  texte: string;
}

type FenetreGuettee = { __mesures?: Record<string, Mesure> };

/**
 * Runs inside the page: from the event (or the navigation) to the frame drawn
 * after the watched text has become the awaited one. The result lands in
 * `window.__mesures[nom]`.
 */
export function guetter({ selecteur, evenement, attendu, avant = "", motif, nom = "mesure", auCadre = false }: Guet): void {
  const mesures = ((window as unknown as FenetreGuettee).__mesures ??= {});
  delete mesures[nom];
  let debut = 0;
  let arme = !evenement;
  const verifier = () => {
    if (!arme) return;
    const texte = document.querySelector(selecteur)?.textContent ?? "";
    if (motif !== undefined ? !new RegExp(motif).test(texte) : attendu === undefined ? texte === avant : texte !== attendu) return;
    observateur.disconnect();
    // After the next animation frame's task, the new list has been painted.
    const noter = () => (mesures[nom] = { ms: performance.now() - debut, texte });
    requestAnimationFrame(() => (auCadre ? noter() : setTimeout(noter)));
  };
  const observateur = new MutationObserver(verifier);
  observateur.observe(document, { subtree: true, childList: true, characterData: true });
  if (evenement) {
    addEventListener(
      evenement,
      (evenementRecu) => {
        debut = evenementRecu.timeStamp;
        arme = true;
        verifier();
      },
      { capture: true, once: true },
    );
  }
}

/** The measure armed by `guetter`, once it has landed. */
export async function lireMesure(page: Page, nom = "mesure"): Promise<Mesure> {
  const resultat = await page.waitForFunction((cle) => (window as unknown as FenetreGuettee).__mesures?.[cle], nom, {
    polling: 100,
    timeout: 60000,
  });
  return (await resultat.jsonValue()) as Mesure;
}

export function mediane(valeurs: readonly number[]): number {
  const triees = [...valeurs].sort((a, b) => a - b);
  const milieu = Math.floor(triees.length / 2);
  return triees.length % 2 === 1 ? triees[milieu]! : (triees[milieu - 1]! + triees[milieu]!) / 2;
}

/** "médiane X ms (min Y, max Z)" */
export function resume(valeurs: readonly number[]): string {
  const ms = (v: number) => `${v.toFixed(0)} ms`;
  return `médiane ${ms(mediane(valeurs))} (min ${ms(Math.min(...valeurs))}, max ${ms(Math.max(...valeurs))})`;
}

/** Records as the owner's store holds them, to write straight into it before a measure: `semee-{table}-{rank}`. */
export function fichesSemees(module: DefinitionModule, nombre: number): Record<string, unknown>[] {
  const maintenant = new Date().toISOString();
  return fichesSemblables(module, nombre).map((fiche, rang) => ({
    ...fiche,
    id: `semee-${module.table}-${rang}`,
    op_uuid: `op-semee-${module.table}-${rang}`,
    version_enregistrement: 1,
    cree_le: maintenant,
    modifie_le: maintenant,
    est_exemple: false,
    est_formation: false,
  }));
}
