// A small W3C WebDriver client for WebKitWebDriver, which drives the real
// executable. Traffic stays on 127.0.0.1.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

// A benchmark may name another build, to compare it in the same run.
export const executable = process.env.VELDOR_EXECUTABLE ?? resolve(import.meta.dirname, "../../build/veldor-orvanel");

export function portLibre(): Promise<number> {
  return new Promise((ok, echec) => {
    const serveur = createServer();
    serveur.once("error", echec);
    serveur.listen(0, "127.0.0.1", () => {
      const adresse = serveur.address();
      const port = typeof adresse === "object" && adresse ? adresse.port : 0;
      serveur.close(() => ok(port));
    });
  });
}

const attendre = (ms: number) => new Promise((ok) => setTimeout(ok, ms));

/** Temporary HOME and data folders, so a test never touches a real user's files. */
export function dossiersTemporaires(): { maison: string; donnees: string; nettoyer: () => void } {
  const maison = mkdtempSync(join(tmpdir(), "veldor-bureau-"));
  return {
    maison,
    donnees: join(maison, ".local", "share"),
    nettoyer: () => rmSync(maison, { recursive: true, force: true }),
  };
}

/** A script that tells whether the page's text contains this fragment. */
export const contient = (texte: string) => `return document.body.innerText.includes(${JSON.stringify(texte)})`;

export class Pilote {
  private processus: ChildProcess | undefined;
  private base = "";

  async demarrer(env: NodeJS.ProcessEnv): Promise<void> {
    const port = await portLibre();
    this.base = `http://127.0.0.1:${port}`;
    this.processus = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
      env: { ...process.env, ...env },
      stdio: "ignore",
    });
    for (let essai = 0; essai < 100; essai += 1) {
      try {
        const reponse = await fetch(`${this.base}/status`);
        if (reponse.ok) return;
      } catch {
        // not listening yet
      }
      await attendre(100);
    }
    throw new Error("WebKitWebDriver ne répond pas");
  }

  /** Process ids of the executables this driver started (its direct children). */
  processusLances(): number[] {
    const parent = this.processus?.pid;
    if (parent === undefined) return [];
    return readdirSync("/proc")
      .filter((nom) => /^\d+$/.test(nom))
      .filter((pid) => {
        try {
          // "pid (comm) state ppid ...": the command may hold spaces, so read after its closing bracket.
          const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
          return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) === parent;
        } catch {
          return false;
        }
      })
      .map(Number);
  }

  async arreter(): Promise<void> {
    this.processus?.kill("SIGTERM");
    this.processus = undefined;
  }

  async requete<T = unknown>(methode: string, chemin: string, corps?: unknown): Promise<T> {
    const reponse = await fetch(`${this.base}${chemin}`, {
      method: methode,
      headers: { "Content-Type": "application/json" },
      ...(corps === undefined ? {} : { body: JSON.stringify(corps) }),
    });
    const json = (await reponse.json()) as { value: T & { error?: string; message?: string } };
    if (!reponse.ok) throw new Error(`${methode} ${chemin}: ${json.value.error} ${json.value.message}`);
    return json.value;
  }

  async ouvrirSession(args: string[] = [], binary = executable): Promise<Session> {
    const valeur = await this.requete<{ sessionId: string }>("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args } } },
    });
    return new Session(this, valeur.sessionId);
  }
}

export class Session {
  constructor(
    private readonly pilote: Pilote,
    readonly id: string,
  ) {}

  private chemin(suite: string) {
    return `/session/${this.id}${suite}`;
  }

  executer<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.pilote.requete<T>("POST", this.chemin("/execute/sync"), { script, args });
  }

  /** The script's last argument is the callback that ends it. */
  executerAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.pilote.requete<T>("POST", this.chemin("/execute/async"), { script, args });
  }

  /** Scripts then run in the page's frame number `index`, or in the top page again with null. */
  cadre(index: number | null) {
    return this.pilote.requete("POST", this.chemin("/frame"), { id: index });
  }

  naviguer(url: string) {
    return this.pilote.requete("POST", this.chemin("/url"), { url });
  }

  titre() {
    return this.pilote.requete<string>("GET", this.chemin("/title"));
  }

  rectangle() {
    return this.pilote.requete<{ x: number; y: number; width: number; height: number }>(
      "GET",
      this.chemin("/window/rect"),
    );
  }

  redimensionner(width: number, height: number) {
    return this.pilote.requete("POST", this.chemin("/window/rect"), { width, height });
  }

  /** The element a script returns, as a WebDriver reference. */
  async element(script: string, ...args: unknown[]): Promise<string> {
    const reference = await this.executer<Record<string, string> | null>(script, ...args);
    const id = reference ? Object.values(reference)[0] : undefined;
    if (!id) throw new Error(`aucun élément : ${script}`);
    return id;
  }

  /** The visible button labelled exactly so, else the first whose text contains the label. */
  bouton(libelle: string): Promise<string> {
    return this.element(
      `const visibles = [...document.querySelectorAll("button")].filter((b) => b.offsetParent !== null);
       return visibles.find((b) => b.textContent.trim() === arguments[0])
         ?? visibles.find((b) => b.textContent.includes(arguments[0])) ?? null;`,
      libelle,
    );
  }

  /** The input that a label's text names. */
  champ(libelle: string): Promise<string> {
    return this.element(
      `const label = [...document.querySelectorAll("label")].find((l) => l.textContent.includes(arguments[0]));
       return label ? (label.control ?? label.querySelector("input")) : null;`,
      libelle,
    );
  }

  /**
   * Clicks like a user, once the element is in the middle of the view: the
   * driver's own scrolling puts it at the bottom edge, where a fraction of a
   * pixel past that edge makes it "not interactable".
   */
  async cliquer(element: string) {
    await this.executer(`arguments[0].scrollIntoView({ block: "center", inline: "nearest" });`, {
      "element-6066-11e4-a52e-4f735466cecf": element,
    });
    return this.pilote.requete("POST", this.chemin(`/element/${element}/click`), {});
  }

  /** Types like a user, so the page's input handlers run. */
  saisir(element: string, texte: string) {
    return this.pilote.requete("POST", this.chemin(`/element/${element}/value`), { text: texte });
  }

  async attendre(script: string, delaiMs = 15000): Promise<void> {
    const fin = Date.now() + delaiMs;
    while (Date.now() < fin) {
      if (await this.executer<boolean>(script)) return;
      await attendre(100);
    }
    throw new Error(`condition jamais vraie : ${script}`);
  }

  /** The page as the window shows it, in PNG. */
  async capture(): Promise<Buffer> {
    return Buffer.from(await this.pilote.requete<string>("GET", this.chemin("/screenshot")), "base64");
  }

  fermer() {
    return this.pilote.requete("DELETE", this.chemin(""));
  }
}
