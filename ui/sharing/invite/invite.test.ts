import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Fiche } from "../../catalogue";
import type { TablesInvite } from "../../socle/entreesEcrans";
import { stockageMemoire, stockageRefuse } from "../../socle/preferences/stockageDeTest";
import { libelleAppareil } from "./apiInvite";
import { erreurAcces, erreurIdentifiants, garderChiffres, type SaisieAcces } from "./saisieConnexion";
import { mutationInvite, rafraichirInvite, rejouerFile, resoudreConflitInvite, tablesAvecFile, tablesVides, type ConflitInvite, type ShellInvite } from "./sessionInvite";
import {
  ajouterFileHorsLigne,
  ecrireFileHorsLigne,
  ecrireJetonInvite,
  lireFileHorsLigne,
  lireJetonInvite,
  type OperationInvite,
} from "./stockageInvite";

const TABLE = "voeux_universites";
const fiche = (id: string, version = 1): Fiche =>
  ({ id, op_uuid: `op-${id}`, version_enregistrement: version, code_voeu: id }) as unknown as Fiche;
const upsert = (id: string, version = 1): OperationInvite => ({
  op_uuid: `q-${id}-${version}`,
  type: "upsert",
  table: TABLE,
  record: fiche(id, version),
  base_version: version - 1,
  cree_le: "2026-03-01T10:00:00.000Z",
});
const suppression = (id: string): OperationInvite => ({ op_uuid: `d-${id}`, type: "delete", table: TABLE, id, cree_le: "2026-03-01T10:00:00.000Z" });

beforeEach(() => {
  vi.stubGlobal("localStorage", stockageMemoire());
  vi.stubGlobal("sessionStorage", stockageMemoire());
});
afterEach(() => vi.unstubAllGlobals());

describe("guest storage", () => {
  it("keeps one operation per op_uuid, the newest last", () => {
    ajouterFileHorsLigne(upsert("a"));
    ajouterFileHorsLigne(suppression("b"));
    ajouterFileHorsLigne({ ...upsert("a"), cree_le: "2026-03-02T00:00:00.000Z" });
    expect(lireFileHorsLigne().map((operation) => [operation.op_uuid, operation.cree_le])).toEqual([
      ["d-b", "2026-03-01T10:00:00.000Z"],
      ["q-a-1", "2026-03-02T00:00:00.000Z"],
    ]);
  });

  it.each([["not JSON", "{["], ["an object", '{"op_uuid":"x"}'], ["a number", "42"]])("reads %s as an empty queue", (_cas, texte) => {
    localStorage.setItem("veldor-wifi-offline-queue", texte);
    expect(lireFileHorsLigne()).toEqual([]);
  });

  it("never raises when storage refuses access", () => {
    vi.stubGlobal("localStorage", stockageRefuse());
    vi.stubGlobal("sessionStorage", stockageRefuse());
    expect(() => ecrireFileHorsLigne([upsert("a")])).not.toThrow();
    expect(lireFileHorsLigne()).toEqual([]);
    expect(() => ecrireJetonInvite("t")).not.toThrow();
    expect(lireJetonInvite()).toBeNull();
  });
});

describe("tablesAvecFile", () => {
  it("puts pending changes on top of the snapshot: replace, add first, delete", () => {
    const tables = tablesAvecFile({ [TABLE]: [fiche("a"), fiche("b")], visa_logement: "pas une liste" }, [
      upsert("b", 2),
      upsert("c"),
      suppression("a"),
    ]);
    expect(tables[TABLE].map((f) => `${f.id}:${f.version_enregistrement}`)).toEqual(["c:1", "b:2"]);
    expect(tables.visa_logement).toEqual([]);
    expect(Object.keys(tables).sort()).toEqual(Object.keys(tablesVides()).sort());
  });
});

describe("libelleAppareil", () => {
  it.each([
    ["Mozilla/5.0 (Linux; ANDROID 14; Pixel 8)", "Téléphone / Tablette Android"],
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", "iPhone / iPad"],
    ["Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)", "iPhone / iPad"],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64)", "Ordinateur Windows"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", "Ordinateur Mac"],
    ["Mozilla/5.0 (X11; Linux x86_64)", "Navigateur collaborateur"],
  ])("%s → %s", (agent, libelle) => expect(libelleAppareil(agent)).toBe(libelle));
});

describe("connect screen checks", () => {
  const premier: SaisieAcces = {
    aMotDePasse: true,
    premierAcces: true,
    motDePasse: "initial1",
    pin: "111111",
    nouveauMotDePasse: "personnel",
    confirmationMotDePasse: "personnel",
    nouveauPin: "222222",
    confirmationPin: "222222",
  };
  it.each<[string, Partial<SaisieAcces>, string]>([
    ["a valid first access", {}, ""],
    ["no password", { motDePasse: "" }, "Saisissez votre mot de passe."],
    ["a short new password", { nouveauMotDePasse: "12345", confirmationMotDePasse: "12345" }, "Votre nouveau mot de passe personnel doit contenir au moins 6 caractères."],
    ["a mismatched confirmation", { confirmationMotDePasse: "autre!" }, "La confirmation du nouveau mot de passe ne correspond pas."],
    ["the initial password again", { nouveauMotDePasse: "initial1", confirmationMotDePasse: "initial1" }, "Choisissez un mot de passe différent du mot de passe initial."],
    ["a 5-digit new PIN", { nouveauPin: "22222", confirmationPin: "22222" }, "Votre nouveau PIN personnel doit comporter exactement 6 chiffres."],
    ["a mismatched PIN", { confirmationPin: "333333" }, "La confirmation du nouveau PIN ne correspond pas."],
    ["the initial PIN again", { nouveauPin: "111111", confirmationPin: "111111" }, "Choisissez un PIN personnel différent du PIN initial."],
    ["no first access", { premierAcces: false, nouveauPin: "", confirmationPin: "" }, ""],
    ["an account without password", { aMotDePasse: false, motDePasse: "", nouveauMotDePasse: "initial1", confirmationMotDePasse: "initial1" }, ""],
  ])("%s", (_cas, changements, attendu) => expect(erreurAcces({ ...premier, ...changements })).toBe(attendu));

  it.each([
    [" ", "123456", "Saisissez votre identifiant collaborateur."],
    ["julie", "12345", "Saisissez votre code PIN à 6 chiffres."],
    ["julie", "123456", ""],
  ])("identifier %j and PIN %j", (identifiant, pin, attendu) => expect(erreurIdentifiants(identifiant, pin)).toBe(attendu));

  it.each([["12ab34", "1234"], ["1234567", "123456"], [" 0 4 2 ", "042"]])("keeps the digits of %j", (saisie, chiffres) =>
    expect(garderChiffres(saisie)).toBe(chiffres),
  );
});

/** A guest shell in memory, and the server's answers to the mutation route in order. */
function banc(reponses: (() => Response | Promise<Response>)[]) {
  const envoyees: { op_uuid: string; force: boolean }[] = [];
  vi.stubGlobal("fetch", async (chemin: string, options: RequestInit = {}) => {
    if (chemin === "/api/wifi/snapshot") return Response.json({ ok: true, tables: { [TABLE]: [fiche("serveur")] }, structure: {} });
    envoyees.push(JSON.parse(String(options.body)));
    const suivante = reponses.shift();
    if (!suivante) throw new Error("réponse manquante");
    return suivante();
  });
  let tables: TablesInvite = tablesVides();
  const etat = { enLigne: true, conflits: [] as ConflitInvite[], deconnexion: null as string | null, rafraichi: 0 };
  const shell: ShellInvite = {
    jeton: () => "jeton",
    tables: () => tables,
    deconnecterLocalement: (erreur) => (etat.deconnexion = erreur),
    definirEnLigne: (enLigne) => (etat.enLigne = enLigne),
    recevoirSnapshot: (maj) => {
      etat.rafraichi += 1;
      if (maj.tables) tables = maj.tables;
    },
    definirTables: (nouvelles) => (tables = nouvelles),
    definirFile: () => undefined,
    definirEnvois: () => undefined,
    ajouterConflits: (conflits) => etat.conflits.push(...conflits),
  };
  return { shell, etat, envoyees, tables: () => tables };
}

const reseauCoupe = () => Promise.reject(new TypeError("Failed to fetch"));
const accepte = () => Response.json({ ok: true, revision: 3 });

describe("rejouerFile", () => {
  it("keeps the operation that met an unreachable server and those after it; the first is not sent again", async () => {
    ecrireFileHorsLigne([upsert("a"), upsert("b"), upsert("c")]);
    const { shell, etat, envoyees } = banc([accepte, reseauCoupe]);
    await rejouerFile(shell);
    expect(envoyees.map((e) => e.op_uuid)).toEqual(["q-a-1", "q-b-1"]);
    expect(lireFileHorsLigne().map((o) => o.op_uuid)).toEqual(["q-b-1", "q-c-1"]);
    expect(etat).toMatchObject({ enLigne: false, rafraichi: 0 });

    const suite = banc([accepte, accepte]);
    await rejouerFile(suite.shell);
    expect(suite.envoyees.map((e) => e.op_uuid)).toEqual(["q-b-1", "q-c-1"]);
    expect(lireFileHorsLigne()).toEqual([]);
    expect(suite.etat.rafraichi).toBe(1);
  });

  it("turns a conflict into the dialog's list and drops a role refusal, both without staying queued", async () => {
    ecrireFileHorsLigne([upsert("a", 2), suppression("b"), upsert("c")]);
    const { shell, etat } = banc([
      () => Response.json({ ok: false, conflit: true, erreur: "Conflit", current: fiche("a", 5), revision: 4 }, { status: 409 }),
      () => Response.json({ ok: false, erreur: "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire." }, { status: 403 }),
      accepte,
    ]);
    await rejouerFile(shell);
    expect(lireFileHorsLigne()).toEqual([]);
    expect(etat.conflits).toMatchObject([{ id: "a", table: TABLE, source: "wifi", local: { version_enregistrement: 2 }, distant: { version_enregistrement: 5 } }]);
  });

  it("stops at a refused session and leaves the queue as it was", async () => {
    ecrireFileHorsLigne([upsert("a"), upsert("b")]);
    const { shell, etat } = banc([() => Response.json({ ok: false, erreur: "Session révoquée par le Propriétaire." }, { status: 401 })]);
    await rejouerFile(shell);
    expect(etat.deconnexion).toBe("Session révoquée par le Propriétaire.");
    expect(lireFileHorsLigne()).toHaveLength(2);
  });
});

describe("mutationInvite", () => {
  it("queues a change while the server is out of reach and shows it at once", async () => {
    const { shell, etat, tables } = banc([reseauCoupe]);
    const resultat = await mutationInvite(shell, { type: "upsert", table: TABLE, record: fiche("hors") });
    expect(resultat).toMatchObject({ ok: true, horsLigne: true, message: "Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi." });
    expect(etat.enLigne).toBe(false);
    expect(lireFileHorsLigne().map((o) => o.op_uuid)).toEqual(["op-hors"]);
    expect(tables()[TABLE].map((f) => f.id)).toEqual(["hors"]);
  });

  it("keeps a change that the busy server could not take: queued, shown, and sent again at a later replay", async () => {
    const occupe = () => Response.json({ ok: false, erreur: "Serveur Wi-Fi occupé : réessayez dans un instant." }, { status: 503 });
    const { shell, tables } = banc([occupe]);
    const resultat = await mutationInvite(shell, { type: "upsert", table: TABLE, record: fiche("occupe") });
    expect(resultat).toMatchObject({ ok: true, horsLigne: true });
    expect(lireFileHorsLigne().map((o) => o.op_uuid)).toEqual(["op-occupe"]);
    expect(tables()[TABLE].map((f) => f.id)).toEqual(["occupe"]);

    const encoreOccupe = banc([occupe]);
    await rejouerFile(encoreOccupe.shell);
    expect(lireFileHorsLigne().map((o) => o.op_uuid)).toEqual(["op-occupe"]);

    const libre = banc([accepte]);
    await rejouerFile(libre.shell);
    expect(libre.envoyees.map((e) => e.op_uuid)).toEqual(["op-occupe"]);
    expect(lireFileHorsLigne()).toEqual([]);
  });

  it.each<[string, () => Response, object]>([
    ["an answer that is not JSON counts as unreachable", () => new Response("<html>proxy</html>", { status: 200 }), { ok: true, horsLigne: true }],
    ["a role refusal keeps the server's words", () => Response.json({ ok: false, erreur: "Rôle Lecteur : accès strictement en lecture seule." }, { status: 403 }), { ok: false, message: "Rôle Lecteur : accès strictement en lecture seule." }],
    ["a conflict opens the dialog", () => Response.json({ ok: false, conflit: true, current: fiche("x", 3) }, { status: 409 }), { ok: false, conflit: true, message: "Conflit de version détecté (HTTP 409) : choisissez la version à conserver." }],
    ["a refusal without words", () => Response.json({ ok: false }, { status: 400 }), { ok: false, message: "Action refusée par l'appareil maître." }],
  ])("%s", async (_cas, reponse, attendu) => {
    const { shell } = banc([reponse]);
    expect(await mutationInvite(shell, { type: "upsert", table: TABLE, record: fiche("x") })).toMatchObject(attendu);
  });

  it("refuses without a session", async () => {
    const { shell } = banc([]);
    expect(await mutationInvite({ ...shell, jeton: () => null }, { type: "delete", table: TABLE, id: "x" })).toEqual({ ok: false, message: "Session Wi-Fi non active." });
  });
});

describe("resoudreConflitInvite", () => {
  const conflit: ConflitInvite = { table: TABLE, id: "a", local: fiche("a", 3), distant: fiche("a", 5), source: "wifi" };

  it("forces the local version over the server's and drops the queued changes of that record", async () => {
    ecrireFileHorsLigne([upsert("a", 3), upsert("b")]);
    const { shell, envoyees } = banc([accepte]);
    await resoudreConflitInvite(shell, conflit, "local");
    expect(envoyees).toMatchObject([{ force: true, base_version: 5, type: "upsert", record: { id: "a", version_enregistrement: 3 } }]);
    expect(envoyees[0]!.op_uuid).not.toBe("op-a");
    expect(lireFileHorsLigne().map((o) => o.op_uuid)).toEqual(["q-b-1"]);
  });

  it("queues the chosen local version when the server cannot be reached", async () => {
    const { shell } = banc([reseauCoupe]);
    await resoudreConflitInvite(shell, conflit, "local");
    expect(lireFileHorsLigne()).toMatchObject([{ type: "upsert", base_version: 5, record: { id: "a", version_enregistrement: 3 } }]);
  });

  it("sends nothing for the server's version", async () => {
    ecrireFileHorsLigne([upsert("a", 3)]);
    const { shell, envoyees } = banc([]);
    await resoudreConflitInvite(shell, conflit, "distant");
    expect(envoyees).toEqual([]);
    expect(lireFileHorsLigne()).toEqual([]);
  });
});

describe("rafraichirInvite", () => {
  /** A server that tags its snapshot with its revision and answers 304 to a guest that names it. */
  function serveurEtiquete() {
    const serveur = { revision: 1, octets: 0, lectures: 0, tables: { [TABLE]: [fiche("serveur")] } };
    vi.stubGlobal("fetch", async (_chemin: string, options: RequestInit = {}) => {
      serveur.lectures += 1;
      const etiquette = `"r${serveur.revision}"`;
      if ((options.headers as Record<string, string>)["If-None-Match"] === etiquette) return new Response(null, { status: 304 });
      const corps = JSON.stringify({ ok: true, revision: serveur.revision, tables: serveur.tables, structure: {} });
      serveur.octets += corps.length;
      return new Response(corps, { headers: { ETag: etiquette, "Content-Type": "application/json" } });
    });
    return serveur;
  }

  it("downloads and draws a snapshot once until it changes, and draws the same one again when the queue changed", async () => {
    const { shell, etat, tables } = banc([]);
    const serveur = serveurEtiquete();
    await rafraichirInvite(shell);
    const octets = serveur.octets;
    await rafraichirInvite(shell);
    expect([serveur.lectures, serveur.octets, etat.rafraichi]).toEqual([2, octets, 1]);
    // A change waiting in the queue is laid over the snapshot held, without downloading it.
    ecrireFileHorsLigne([upsert("brouillon")]);
    await rafraichirInvite(shell);
    expect([serveur.octets, etat.rafraichi]).toEqual([octets, 2]);
    expect(tables()[TABLE]!.map((f) => f.id)).toEqual(["brouillon", "serveur"]);
    serveur.revision = 2;
    serveur.tables = { [TABLE]: [fiche("serveur"), fiche("nouvelle")] };
    await rafraichirInvite(shell);
    expect(serveur.octets).toBeGreaterThan(octets);
    expect(etat.rafraichi).toBe(3);
    expect(tables()[TABLE]!.map((f) => f.id)).toEqual(["brouillon", "serveur", "nouvelle"]);
  });
});
