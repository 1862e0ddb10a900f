// Guests that speak the sharing API directly over loopback, as a phone's
// browser would: join or sign in with hashes, read the snapshot every 4 s,
// send upserts and deletes. Every answer is written down in a ledger so the
// owner's store can be checked against what the server accepted.
import { pbkdf2, randomBytes, randomUUID } from "node:crypto";
import { promisify } from "node:util";

const deriver = promisify(pbkdf2);
export const TABLE_CHARGE = "voeux_universites";
const attendre = (ms: number) => new Promise((ok) => setTimeout(ok, ms));

export async function hacher(secret: string, selHex: string): Promise<string> {
  return (await deriver(secret, Buffer.from(selHex, "hex"), 600000, 32, "sha256")).toString("hex");
}

type Reponse = { statut: number; corps: Record<string, unknown> };

export async function appeler(base: string, chemin: string, corps?: unknown, jeton?: string): Promise<Reponse> {
  const reponse = await fetch(`${base}${chemin}`, {
    method: corps === undefined ? "GET" : "POST",
    headers: {
      Accept: "application/json",
      ...(corps === undefined ? {} : { "Content-Type": "application/json" }),
      ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}),
    },
    ...(corps === undefined ? {} : { body: JSON.stringify(corps) }),
  });
  return { statut: reponse.status, corps: (await reponse.json()) as Record<string, unknown> };
}

/** Secrets of one team account after its first access, shared by its guests. */
export interface AccesCompte {
  identifiant: string;
  pinHash: string;
  motDePasseHash: string;
}

/** First access of an account created by the owner with "initial1" / "111111". */
export async function premierAcces(base: string, code: string): Promise<AccesCompte> {
  // The owner pushes the new invitation to the server just after showing it: wait for that push.
  const fin = Date.now() + 60000;
  let jonction = await appeler(base, "/api/wifi/rejoindre", { code, device_label: "Navigateur collaborateur" });
  while (!jonction.corps.ok && String(jonction.corps.erreur).includes("introuvable") && Date.now() < fin) {
    await attendre(500);
    jonction = await appeler(base, "/api/wifi/rejoindre", { code, device_label: "Navigateur collaborateur" });
  }
  const sel = String(jonction.corps.sel_hex ?? "");
  const identifiant = String(jonction.corps.identifiant ?? "");
  if (!jonction.corps.ok || !sel) throw new Error(`jonction refusée : ${JSON.stringify(jonction.corps)}`);
  const nouveauSel = randomBytes(16).toString("hex");
  const [pin, motDePasse, nouveauPin, nouveauMdp] = await Promise.all([
    hacher("111111", sel),
    hacher("initial1", sel),
    hacher("222222", nouveauSel),
    hacher("personnel", nouveauSel),
  ]);
  const connexion = await appeler(base, "/api/wifi/login", {
    identifiant,
    pin_hash_hex: pin,
    mot_de_passe_hash_hex: motDePasse,
    code_invite: code,
    nouveau_sel_hex: nouveauSel,
    nouveau_pin_hash_hex: nouveauPin,
    nouveau_mdp_hash_hex: nouveauMdp,
    device_label: "Navigateur collaborateur",
  });
  if (!connexion.corps.ok) throw new Error(`premier accès refusé : ${JSON.stringify(connexion.corps)}`);
  return { identifiant, pinHash: nouveauPin, motDePasseHash: nouveauMdp };
}

/** A fresh sign-in with an account's current secrets; gives the session token. */
export async function connecter(base: string, acces: AccesCompte): Promise<string> {
  const reponse = await appeler(base, "/api/wifi/login", {
    identifiant: acces.identifiant,
    pin_hash_hex: acces.pinHash,
    mot_de_passe_hash_hex: acces.motDePasseHash,
    code_invite: "",
    nouveau_sel_hex: "",
    nouveau_pin_hash_hex: "",
    nouveau_mdp_hash_hex: "",
    device_label: "Navigateur collaborateur",
  });
  if (!reponse.corps.ok || typeof reponse.corps.token !== "string") throw new Error(`connexion refusée : ${JSON.stringify(reponse.corps)}`);
  return reponse.corps.token;
}

/** What the server answered, kept per record. */
export interface Registre {
  /** Accepted upserts per record id, in the order this guest sent them. */
  ecritures: Map<string, { op: string; version: number }[]>;
  /** Accepted deletes: record id → op_uuid. */
  suppressions: Map<string, string>;
  /** Upserts refused with 409: their op_uuid, which must appear nowhere. */
  refusees: Set<string>;
  /** Same op_uuid sent again and answered as already applied. */
  rejeux: number;
  /** Answers that break a rule: a stale version accepted, a replay applied again, an unexpected status. */
  anomalies: string[];
  /** Network failures (server stopped): the operation is kept and sent again. */
  horsLigne: number;
}

export const nouveauRegistre = (): Registre => ({
  ecritures: new Map(),
  suppressions: new Map(),
  refusees: new Set(),
  rejeux: 0,
  anomalies: [],
  horsLigne: 0,
});

interface Operation {
  op_uuid: string;
  type: "upsert" | "delete";
  table: string;
  record?: Record<string, unknown>;
  id?: string;
  base_version?: number;
  cree_le: string;
}

const fiche = (id: string, op: string, rang: number) => ({
  id,
  code_voeu: `VOE-${id.slice(0, 6)}`,
  etablissement_ville: `Université de charge ${rang}`,
  formation_visee: `op ${op}`,
  type_procedure: "EEF",
});

/**
 * One guest: a closed loop of changes on its own records until `fin`, the
 * snapshot read every 4 s. An operation that meets the network (server
 * stopped) waits in an offline queue, as on a phone, and is sent again with
 * the same op_uuid until it gets an answer.
 */
export class InviteSimule {
  private readonly versions = new Map<string, number>();
  private readonly enAttente: Operation[] = [];
  private dernierAccepte: Operation | undefined;
  private rang = 0;
  lecturesSnapshot = 0;

  constructor(
    /** Changes when the owner's server comes back on another port. */
    public base: string,
    private readonly jeton: string,
    private readonly registre: Registre,
  ) {}

  private async envoyer(operation: Operation): Promise<Reponse | undefined> {
    try {
      return await appeler(this.base, "/api/wifi/mutate", { ...operation, force: false }, this.jeton);
    } catch {
      this.registre.horsLigne += 1;
      return undefined;
    }
  }

  /** Sends one operation and writes its answer down; false when the server could not be reached. */
  private async traiter(operation: Operation, rejeu = false): Promise<boolean> {
    const reponse = await this.envoyer(operation);
    if (!reponse) return false;
    const { statut, corps } = reponse;
    if (statut === 503) return false; // queue full on the owner's side: kept, tried again
    if (rejeu) {
      if (statut === 200 && corps.idempotent === true) this.registre.rejeux += 1;
      else this.registre.anomalies.push(`rejeu de ${operation.op_uuid} : ${statut} ${JSON.stringify(corps)}`);
      return true;
    }
    const id = operation.type === "upsert" ? String(operation.record!.id) : operation.id!;
    const perime = operation.type === "upsert" && operation.base_version !== undefined && operation.base_version < (this.versions.get(id) ?? 0);
    if (statut === 409 && perime) {
      this.registre.refusees.add(operation.op_uuid);
    } else if (statut === 200 && corps.idempotent === true) {
      // An offline retry whose first send had reached the server.
      // Only this guest writes its records, so the version it got is the next one.
      this.registre.rejeux += 1;
      this.enregistrerAcceptation(operation, id, (this.versions.get(id) ?? 0) + 1);
    } else if (statut === 200 && !perime) {
      this.enregistrerAcceptation(operation, id, Number((corps.record as Record<string, unknown> | undefined)?.version_enregistrement ?? 0));
    } else {
      this.registre.anomalies.push(`${operation.type} ${operation.op_uuid} (base ${operation.base_version}) : ${statut} ${JSON.stringify(corps)}`);
    }
    return true;
  }

  private enregistrerAcceptation(operation: Operation, id: string, version: number) {
    this.dernierAccepte = operation;
    if (operation.type === "delete") {
      this.registre.suppressions.set(id, operation.op_uuid);
      this.versions.delete(id);
      return;
    }
    const liste = this.registre.ecritures.get(id) ?? [];
    liste.push({ op: operation.op_uuid, version });
    this.registre.ecritures.set(id, liste);
    this.versions.set(id, version);
  }

  private prochaineOperation(): { operation: Operation; rejeu: boolean } {
    const maintenant = new Date().toISOString();
    const op = randomUUID();
    const tirage = Math.random();
    const miennes = [...this.versions.keys()];
    const id = miennes[Math.floor(Math.random() * miennes.length)];
    if (tirage < 0.07 && this.dernierAccepte) return { operation: this.dernierAccepte, rejeu: true };
    if (id !== undefined && tirage < 0.17) {
      return { operation: { op_uuid: op, type: "delete", table: TABLE_CHARGE, id, cree_le: maintenant }, rejeu: false };
    }
    if (id !== undefined && tirage < 0.25) {
      const version = this.versions.get(id)!;
      return {
        operation: { op_uuid: op, type: "upsert", table: TABLE_CHARGE, record: fiche(id, op, this.rang++), base_version: version - 1, cree_le: maintenant },
        rejeu: false,
      };
    }
    if (id !== undefined && tirage < 0.5) {
      const version = this.versions.get(id)!;
      return {
        operation: { op_uuid: op, type: "upsert", table: TABLE_CHARGE, record: fiche(id, op, this.rang++), base_version: version, cree_le: maintenant },
        rejeu: false,
      };
    }
    return {
      operation: { op_uuid: op, type: "upsert", table: TABLE_CHARGE, record: fiche(randomUUID(), op, this.rang++), base_version: 0, cree_le: maintenant },
      rejeu: false,
    };
  }

  private async lireSnapshot(): Promise<void> {
    try {
      const reponse = await appeler(this.base, "/api/wifi/snapshot", undefined, this.jeton);
      if (reponse.statut === 200) this.lecturesSnapshot += 1;
      else if (reponse.statut === 401 || reponse.statut === 403) this.registre.anomalies.push(`snapshot refusé : ${JSON.stringify(reponse.corps)}`);
    } catch {
      // Server unreachable: the next read tries again.
    }
  }

  /** Sends the offline queue in order; stops at the first operation that meets the network again. */
  async viderFile(): Promise<boolean> {
    while (this.enAttente.length > 0) {
      if (!(await this.traiter(this.enAttente[0]!))) return false;
      this.enAttente.shift();
    }
    return true;
  }

  get fileHorsLigne(): number {
    return this.enAttente.length;
  }

  async travailler(fin: number, pauseMs: () => number): Promise<void> {
    let prochaineLecture = 0;
    while (Date.now() < fin) {
      if (Date.now() >= prochaineLecture) {
        prochaineLecture = Date.now() + 4000;
        await this.lireSnapshot();
      }
      if (!(await this.viderFile())) {
        await attendre(300);
        continue;
      }
      const { operation, rejeu } = this.prochaineOperation();
      if (!(await this.traiter(operation, rejeu)) && !rejeu) this.enAttente.push(operation);
      await attendre(pauseMs());
    }
  }
}
