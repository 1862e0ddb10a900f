// The sharing loop under load: the executable as the owner with sharing on,
// N simulated guests writing over loopback, then the owner's store compared
// with every answer the server gave. Used by the load benchmark and the
// fault tests.
import { attendreEtComparer, verifierChaine, type Bilan } from "./bilan";
import { activerPartage, creerCollaborateur, creerProprietaire, ouvrirEquipe } from "./equipeProprietaire";
import { connecter, InviteSimule, nouveauRegistre, premierAcces, type AccesCompte, type Registre } from "./inviteSimule";
import { contient, dossiersTemporaires, Pilote, type Session } from "../webdriver";
import { existsSync, readFileSync } from "node:fs";
import { createServer, type Server } from "node:net";
import { join } from "node:path";

/** Guests per team account: the server keeps at most 10 live sessions per account. */
const INVITES_PAR_COMPTE = 8;

/** Inside the owner's window: the time of every bridge call, to measure the pull cycle. */
const ESPION_PONT = `
  const canal = window.webkit.messageHandlers.veldorPont;
  const envoyer = canal.postMessage.bind(canal);
  window.__appelsPont = [];
  canal.postMessage = (message) => {
    // Only the head of the message: parsing a whole snapshot here would stall the page itself.
    const commande = /"commande":"([^"]*)"/.exec(message.slice(0, 100))?.[1];
    const debut = performance.now();
    const suivi = envoyer(message);
    const octets = message.length;
    suivi.finally(() => window.__appelsPont.push({ commande, debut, fin: performance.now(), octets })).catch(() => undefined);
    return suivi;
  };
  // The longest time the page's thread could not run a timer due every 5 ms, and how
  // many such waits reached 50 ms. A slower timer would miss most of a task that
  // starts just after it ran.
  window.__plusLongBlocage = 0;
  window.__blocagesLongs = 0;
  let precedent = performance.now();
  setInterval(() => {
    const maintenant = performance.now();
    const blocage = maintenant - precedent - 5;
    window.__plusLongBlocage = Math.max(window.__plusLongBlocage, blocage);
    if (blocage >= 50) window.__blocagesLongs += 1;
    precedent = maintenant;
  }, 5);
  return typeof window.webkit.messageHandlers.veldorPont.postMessage === "function";`;

/** The longest stall of the owner's page since the espion was set. */
export const plusLongBlocage = (session: Session) => session.executer<number>(`return window.__plusLongBlocage ?? 0`);

/** How many times since the espion was set the page's thread was held 50 ms or more. */
export const blocagesLongs = (session: Session) => session.executer<number>(`return window.__blocagesLongs ?? 0`);

export interface AppelPont {
  commande: string;
  debut: number;
  fin: number;
  /** Length of the message sent (the command's arguments included). */
  octets: number;
}

/** Puts the espion on the bridge of the owner's window. */
export async function poserEspion(session: Session): Promise<void> {
  if (!(await session.executer<boolean>(ESPION_PONT))) throw new Error("espion du pont non posé");
}

export const appelsPont = (session: Session) => session.executer<AppelPont[]>(`return window.__appelsPont ?? []`);

/** A push of the whole snapshot or of what changed. */
export const estPoussee = (commande: string) => commande === "maj_snapshot_wifi" || commande === "maj_delta_wifi";

/** Durations of the pull cycles that pushed (pull asked → push answered) seen by the espion. */
export async function dureesCycles(session: Session): Promise<number[]> {
  const appels = await appelsPont(session);
  const durees: number[] = [];
  for (const [rang, appel] of appels.entries()) {
    if (appel.commande !== "tirer_mutations_wifi") continue;
    const suivants = appels.slice(rang + 1);
    const prochainTirage = suivants.findIndex((a) => a.commande === "tirer_mutations_wifi");
    // A cycle that had nothing to push ends before the next pull.
    const poussee = suivants.slice(0, prochainTirage < 0 ? undefined : prochainTirage).find((a) => estPoussee(a.commande));
    if (poussee) durees.push(poussee.fin - appel.debut);
  }
  return durees;
}

export class BancPartage {
  readonly dossiers = dossiersTemporaires();
  readonly pilote = new Pilote();
  session!: Session;
  base = "";
  readonly registre: Registre = nouveauRegistre();
  readonly acces: AccesCompte[] = [];
  invites: InviteSimule[] = [];

  get environnement() {
    return { HOME: this.dossiers.maison, XDG_DATA_HOME: this.dossiers.donnees, LOCALAPPDATA: "", USERPROFILE: "" };
  }

  /** Identifiers the guests write under, to pick their journal entries. */
  get auteurs(): string[] {
    return this.acces.map((a) => a.identifiant);
  }

  /** A fresh installation, sharing on, one manager account per 8 guests, guests signed in. */
  async preparer(nombreInvites: number): Promise<void> {
    await this.pilote.demarrer(this.environnement);
    this.session = await this.pilote.ouvrirSession();
    await creerProprietaire(this.session);
    await ouvrirEquipe(this.session);
    this.base = await activerPartage(this.session);
    const comptes = Math.ceil(nombreInvites / INVITES_PAR_COMPTE);
    const codes: string[] = [];
    for (let rang = 1; rang <= comptes; rang += 1) {
      codes.push(await creerCollaborateur(this.session, `Collaborateur ${rang}`, `charge${rang}`, "gestionnaire"));
    }
    this.acces.push(...(await Promise.all(codes.map((code) => premierAcces(this.base, code)))));
    const jetons = await Promise.all(
      Array.from({ length: nombreInvites }, (_, rang) => connecter(this.base, this.acces[rang % comptes]!)),
    );
    this.invites = jetons.map((jeton) => new InviteSimule(this.base, jeton, this.registre));
    await poserEspion(this.session);
  }

  /** Records written straight into the owner's store before the load, as a bigger file would hold. */
  async semer(fiches: Record<string, Record<string, unknown>[]>): Promise<void> {
    await this.session.executerAsync(
      `const [fiches, fin] = arguments;
       const demande = indexedDB.open("veldor_com_veldor_orvanel");
       demande.onsuccess = () => {
         const t = demande.result.transaction(Object.keys(fiches), "readwrite");
         for (const [table, liste] of Object.entries(fiches)) for (const fiche of liste) t.objectStore(table).put(fiche);
         t.oncomplete = () => { demande.result.close(); fin(true); };
       };`,
      fiches,
    );
  }

  /** Every guest works for `dureeMs`, pausing 50–250 ms between changes. */
  async travailler(dureeMs: number): Promise<void> {
    const fin = Date.now() + dureeMs;
    await Promise.all(this.invites.map((invite) => invite.travailler(fin, () => 50 + Math.random() * 200)));
  }

  /** Sends what guests still hold offline, until every queue is empty. */
  async viderFiles(delaiMs = 120000): Promise<void> {
    const fin = Date.now() + delaiMs;
    while (this.invites.some((i) => i.fileHorsLigne > 0)) {
      if (Date.now() > fin) throw new Error("files hors ligne jamais vidées");
      await Promise.all(this.invites.map((i) => i.viderFile()));
      await new Promise((ok) => setTimeout(ok, 500));
    }
  }

  /**
   * SIGKILL to the owner's executable, by the ids of the processes this driver
   * started. Its port is then held here, closing every connection, until sharing
   * is turned on again: on a shared machine another program could take it meanwhile
   * and answer the guests in its place.
   */
  async tuerProprietaire(): Promise<void> {
    const pids = this.pilote.processusLances();
    if (pids.length === 0) throw new Error("aucun exécutable à arrêter");
    for (const pid of pids) process.kill(pid, "SIGKILL");
    if (this.base === "") return; // sharing never turned on
    const port = Number(new URL(this.base).port);
    for (let essai = 0; essai < 200 && !this.portGarde; essai += 1) {
      const garde = createServer((connexion) => connexion.destroy());
      const pris = await new Promise<boolean>((ok) => {
        garde.once("error", () => ok(false));
        garde.listen(port, "0.0.0.0", () => ok(true));
      });
      if (pris) this.portGarde = garde;
      else await new Promise((ok) => setTimeout(ok, 25));
    }
  }

  private portGarde: Server | undefined;

  /** The executable started again on the same data, unlocked with the owner's PIN. */
  async redemarrerProprietaire(): Promise<void> {
    await this.session.fermer().catch(() => undefined);
    this.session = await this.pilote.ouvrirSession();
    await this.session.attendre(contient("Déverrouiller l'application"), 60000);
    await this.session.saisir(await this.session.champ("Code PIN (6 chiffres)"), "246810");
    await this.session.cliquer(await this.session.bouton("Déverrouiller l'application"));
    await this.session.attendre(contient("Tableau de bord — Mon Entreprise"), 60000);
  }

  /** Sharing turned on again from the team screen; guests follow the server to its port. */
  async reprendrePartage(): Promise<void> {
    await ouvrirEquipe(this.session);
    const base = await activerPartage(this.session);
    this.base = base;
    for (const invite of this.invites) invite.base = base;
    await new Promise((ok) => (this.portGarde ? this.portGarde.close(ok) : ok(undefined)));
    this.portGarde = undefined;
  }

  /**
   * From the host's journal of guest changes on disk: how many it accepted
   * since it last handed a batch to the owner's page (changes no batch holds yet).
   */
  accepteesDepuisLeDernierLot(): number {
    const chemin = join(this.dossiers.donnees, "VELDOR", "com.veldor.orvanel", "wifi_file_attente.jsonl");
    if (!existsSync(chemin)) return 0;
    let depuis = 0;
    for (const ligne of readFileSync(chemin, "utf8").split("\n")) {
      if (ligne.startsWith('{"lot":')) depuis = 0;
      else if (ligne.startsWith('{"mutation":')) depuis += 1;
    }
    return depuis;
  }

  async comparer(): Promise<Bilan> {
    return (await attendreEtComparer(this.session, this.registre, this.auteurs)).bilan;
  }

  chaine(): Promise<string> {
    return verifierChaine(this.session);
  }

  async fermer(): Promise<void> {
    this.portGarde?.close();
    await this.session?.fermer().catch(() => undefined);
    await this.pilote.arreter();
    this.dossiers.nettoyer();
  }
}

export const resumeBilan = (b: Bilan) =>
  `acceptées ${b.acceptees}, présentes ${b.presentes}, doublées ${b.doublees}, manquantes ${b.manquantes}, ` +
  `refusées (409) ${b.refusees} dont présentes ${b.refuseesPresentes}, rejeux ${b.rejeux}, versions non croissantes ${b.versionsNonCroissantes}, ` +
  `anomalies ${b.anomalies.length}`;
