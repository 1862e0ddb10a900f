// The real LAN server behind the owner's bridge in Chromium: the sharing
// commands run in a small host process (tests/lan/serveur_partage_essai.cpp),
// which serves the built interface to guests on loopback.
import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import type { Page } from "playwright-core";

const executable = resolve(import.meta.dirname, "../../../build/tests/serveur_partage_essai");

export class HotePartage {
  private processus: ChildProcessWithoutNullStreams;
  private attentes: ((ligne: string) => void)[] = [];
  private file = Promise.resolve<unknown>(undefined);
  private readonly maison = mkdtempSync(join(tmpdir(), "veldor-partage-"));
  /** Names of the commands run, in order. */
  readonly commandes: string[] = [];

  constructor() {
    this.processus = this.lancer();
  }

  private lancer(): ChildProcessWithoutNullStreams {
    // The state file of this run only.
    const processus = spawn(executable, [], {
      env: { ...process.env, HOME: this.maison, XDG_DATA_HOME: join(this.maison, "donnees"), LOCALAPPDATA: "" },
    });
    createInterface({ input: processus.stdout }).on("line", (ligne) => this.attentes.shift()?.(ligne));
    return processus;
  }

  /** The owner's machine dies (SIGKILL) and starts again on the same data folder. */
  async tuerEtRelancer(): Promise<void> {
    const fin = new Promise((ok) => this.processus.once("exit", ok));
    this.processus.kill("SIGKILL");
    await fin;
    this.attentes = [];
    this.processus = this.lancer();
  }

  /** Where the server keeps guests' files until the owner has them. */
  get dossierDonnees(): string {
    return join(this.maison, "donnees");
  }

  /** Runs one command as the window's bridge would: a value, or a rejection with the host's French text. */
  commande(nom: string, args: Record<string, unknown> = {}): Promise<unknown> {
    this.commandes.push(nom);
    const suivante = this.file.then(
      () =>
        new Promise<unknown>((resoudre, rejeter) => {
          this.attentes.push((ligne) => {
            const reponse = JSON.parse(ligne) as { valeur?: unknown; erreur?: string };
            if (reponse.erreur !== undefined) rejeter(new Error(reponse.erreur));
            else resoudre(reponse.valeur);
          });
          this.processus.stdin.write(`${nom} ${JSON.stringify(args)}\n`);
        }),
    );
    this.file = suivante.catch(() => undefined);
    return suivante;
  }

  /** Gives the page the bridge object, before its scripts run. */
  async brancher(page: Page): Promise<void> {
    await page.exposeFunction("__veldorHoteEssai", (nom: string, args: Record<string, unknown>) => this.commande(nom, args));
    await page.addInitScript(() => {
      const appeler = (window as unknown as { __veldorHoteEssai: (n: string, a: unknown) => Promise<unknown> }).__veldorHoteEssai;
      Object.assign(window, { veldorPont: { invoke: (nom: string, args: unknown) => appeler(nom, args ?? {}) } });
    });
  }

  async fermer(): Promise<void> {
    this.processus.stdin.end();
    await new Promise((ok) => this.processus.once("exit", ok));
    rmSync(this.maison, { recursive: true, force: true });
  }
}

/** The loopback address of the server whose `url_base` the owner's screen shows. */
export function adresseBoucle(urlBase: string): string {
  return `http://127.0.0.1:${new URL(urlBase).port}`;
}
