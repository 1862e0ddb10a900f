import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Compte } from "../access/comptes";
import { fermerBase, ouvrirBase } from "../store/base";
import { repartirDeZero } from "../store/baseDeTest";
import { enregistrerFiche, supprimerFiches } from "../store/fiches";
import { journaliser } from "../store/journal";
import { lireFiche, lireTable } from "../store/lectures";
import { stockerStructure } from "../store/parametres";
import { structureParDefaut } from "../socle/structure";
import { creerCycleTirage, type DependancesTirage } from "./cycleTirage";
import { lireLotEnAttente } from "./lotTire";

const TABLE = "voeux_universites";

/**
 * The host as the bridge shows it: each pull hands over the next batch. A batch
 * with a name (`lot`) is handed again until it is confirmed; `confirmation`
 * may refuse a confirmation, as a bridge call lost with a closing window.
 */
function hote(lots: object[], confirmation: (lot: string) => void = () => undefined) {
  const appels: string[] = [];
  const snapshots: { tables: Record<string, { id: string }[]>; comptes: Compte[] }[] = [];
  vi.stubGlobal("veldorPont", {
    invoke: async (commande: string, args: { snapshotJson?: string }) => {
      appels.push(commande);
      if (commande === "tirer_mutations_wifi") {
        const lot = (lots[0] as { lot?: string } | undefined)?.lot ? lots[0]! : (lots.shift() ?? {});
        return JSON.stringify({ mutations: [], comptes_maj: null, invitations_maj: null, sessions: [], revision: 9, ...lot });
      }
      if (commande === "confirmer_mutations_wifi") {
        const { lot } = args as { lot: string };
        confirmation(lot);
        if ((lots[0] as { lot?: string } | undefined)?.lot === lot) lots.shift();
        return JSON.stringify({ confirme: true });
      }
      if (commande === "maj_snapshot_wifi") {
        snapshots.push(JSON.parse(args.snapshotJson!));
        return JSON.stringify({ ok: true, revision: 10 });
      }
      throw new Error(`commande inattendue ${commande}`);
    },
  });
  return { appels, snapshots };
}

function dependances(): DependancesTirage & { evenements: string[] } {
  const evenements: string[] = [];
  return {
    evenements,
    structure: () => ({ ...structureParDefaut, niveaux: [] }),
    invitations: () => [],
    surInvitations: (liste) => evenements.push(`invitations:${liste.length}`),
    surComptesModifies: () => evenements.push("comptes"),
    surMutationsAppliquees: () => evenements.push("recompter"),
    surEtat: ({ revision }) => evenements.push(`etat:${revision}`),
  };
}

const upsert = (id: string, valeurs: object = {}) => ({
  op_uuid: `op-${id}`,
  type: "upsert",
  table: TABLE,
  record: { id, op_uuid: `op-${id}`, version_enregistrement: 1, code_voeu: id, ...valeurs },
  utilisateur: "julie",
});

beforeEach(() => repartirDeZero());
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("cycleTirageWifi", () => {
  it("writes pulled changes under the guest's name, skips foreign tables, then pushes a fresh snapshot", async () => {
    const { appels, snapshots } = hote([
      {
        mutations: [
          upsert("f1"),
          upsert("f2"),
          { op_uuid: "op-x", type: "upsert", table: "comptes", record: { id: "pirate", role: "proprietaire" }, utilisateur: "julie" },
          { op_uuid: "op-d", type: "delete", table: TABLE, id: "f2", utilisateur: "" },
          { op_uuid: "op-?", type: "vider", table: TABLE, id: "f1" },
        ],
      },
    ]);
    const deps = dependances();
    await creerCycleTirage(deps)();
    expect(appels).toEqual(["tirer_mutations_wifi", "maj_snapshot_wifi"]);
    expect((await lireTable(TABLE)).map((fiche) => fiche.id)).toEqual(["f1"]);
    expect(await (await ouvrirBase()).get("comptes", "pirate")).toBeUndefined();
    const journal = (await (await ouvrirBase()).getAll("journal")).map((e) => `${e.utilisateur}:${e.action}`);
    expect(journal.sort()).toEqual(["collab_wifi:SUPPRESSION_GROUPEE", "julie:CREATION", "julie:CREATION"]);
    expect(snapshots[0]!.tables[TABLE]!.map((fiche) => fiche.id)).toEqual(["f1"]);
    expect(deps.evenements).toEqual(["recompter", "etat:9"]);
    expect(await lireLotEnAttente()).toBeNull();
  });

  it("stores changed accounts whole and the host's invitation list", async () => {
    const compte = { id: "c1", identifiant: "julie", role: "operateur", premier_acces: false, sel_hex: "ab", actif: true };
    hote([{ comptes_maj: [compte], invitations_maj: [{ code: "123456", statut: "consommee" }] }]);
    const deps = dependances();
    await creerCycleTirage(deps)();
    expect(await (await ouvrirBase()).get("comptes", "c1")).toEqual(compte);
    expect((await (await ouvrirBase()).get("meta", "invitations_equipe")).valeur).toEqual([{ code: "123456", statut: "consommee" }]);
    expect(deps.evenements).toEqual(["comptes", "invitations:1", "etat:9"]);
  });

  it("keeps an invitation made while the host held its own list: the host's statuses are laid over the stored ones", async () => {
    const base = await ouvrirBase();
    const invitation = (code: string, statut = "active") => ({ code, identifiant: `u${code}`, statut });
    // "222222" was made after the host's copy; "111111" was used by a guest meanwhile.
    await base.put("meta", { cle: "invitations_equipe", valeur: [invitation("222222"), invitation("111111")] });
    hote([{ invitations_maj: [invitation("111111", "consommee"), invitation("333333", "expiree")] }]);
    const deps = dependances();
    await creerCycleTirage(deps)();
    const attendues = [invitation("222222"), invitation("111111", "consommee"), invitation("333333", "expiree")];
    expect((await base.get("meta", "invitations_equipe")).valeur).toEqual(attendues);
    expect(deps.evenements).toEqual(["invitations:3", "etat:9"]);
  });

  // The second case stands for a window closed mid-way: the progress written with f2 is lost with it.
  type Entree = { id?: string; cle?: string; valeur?: unknown };
  it.each([
    ["the write of f2 fails", (entree: Entree) => entree.id === "f2"],
    ["the progress written with f2 fails", (entree: Entree) => entree.cle === "lot_wifi_applique" && entree.valeur === 2],
  ])("keeps a batch that failed half-way (%s) and applies it after a reload, writing nothing twice", async (_cas, echoue) => {
    const put = IDBObjectStore.prototype.put;
    let echec = false;
    vi.spyOn(IDBObjectStore.prototype, "put").mockImplementation(function (this: IDBObjectStore, valeur: unknown, cle?: IDBValidKey) {
      const entree = valeur as Entree;
      if (!echec && echoue(entree)) {
        echec = true;
        throw new DOMException("Disque plein", "QuotaExceededError");
      }
      return put.call(this, valeur, cle);
    });
    const { appels } = hote([{ mutations: [upsert("f1"), upsert("f2"), upsert("f3")] }]);
    await creerCycleTirage(dependances())();
    // The host no longer has the batch, and the push did not happen.
    expect(appels).toEqual(["tirer_mutations_wifi"]);
    expect((await lireTable(TABLE)).map((fiche) => fiche.id)).toEqual(["f1"]);
    expect((await lireLotEnAttente())?.mutations.map((m) => m.record?.id)).toEqual(["f2", "f3"]);

    // The window is reloaded: a new shell, a new connection to the store.
    fermerBase();
    const deps = dependances();
    await creerCycleTirage(deps)();
    expect((await lireTable(TABLE)).map((fiche) => fiche.id).sort()).toEqual(["f1", "f2", "f3"]);
    expect((await lireFiche(TABLE, "f1"))?.version_enregistrement).toBe(1);
    expect(await (await ouvrirBase()).count("journal")).toBe(3);
    expect(await lireLotEnAttente()).toBeNull();
    expect(deps.evenements).toEqual(["recompter", "etat:9"]);
  });

  it("a window closed after part of a batch was written applies the rest once: no second edit, no second delete", async () => {
    const mutations = [
      upsert("f1"),
      { ...upsert("f1"), op_uuid: "op-f1-b", record: { ...upsert("f1").record, op_uuid: "op-f1-b", code_voeu: "B" } },
      upsert("f2"),
      { op_uuid: "op-d2", type: "delete", table: TABLE, id: "f2", utilisateur: "julie" },
      upsert("f3"),
    ];
    const put = IDBObjectStore.prototype.put;
    // The window goes away while f3 is written: nothing of the page is written after that.
    let fermee = false;
    vi.spyOn(IDBObjectStore.prototype, "put").mockImplementation(function (this: IDBObjectStore, valeur: unknown, cle?: IDBValidKey) {
      if ((valeur as { id?: string }).id === "f3") fermee = true;
      if (fermee) throw new DOMException("Fenêtre fermée", "AbortError");
      return put.call(this, valeur, cle);
    });
    hote([{ mutations }]);
    await creerCycleTirage(dependances())();
    vi.restoreAllMocks();
    fermerBase();
    await creerCycleTirage(dependances())();
    const f1 = await lireFiche(TABLE, "f1");
    expect([f1?.code_voeu, f1?.op_uuid, f1?.version_enregistrement]).toEqual(["B", "op-f1-b", 2]);
    expect(await lireFiche(TABLE, "f2")).toBeUndefined();
    expect((await lireFiche(TABLE, "f3"))?.version_enregistrement).toBe(1);
    const journal = (await (await ouvrirBase()).getAll("journal")).map((e) => `${e.action} ${e.cible}`).sort();
    expect(journal).toEqual([
      `CREATION ${TABLE}:f1`,
      `CREATION ${TABLE}:f2`,
      `CREATION ${TABLE}:f3`,
      `MODIFICATION ${TABLE}:f1`,
      `SUPPRESSION_GROUPEE ${TABLE}`,
    ]);
    expect(await lireLotEnAttente()).toBeNull();
  });

  it("replays a stored batch harmlessly when its records are already written", async () => {
    hote([{ mutations: [upsert("f1")] }]);
    await creerCycleTirage(dependances())();
    const avant = await lireFiche(TABLE, "f1");
    hote([{ mutations: [upsert("f1")] }]);
    await creerCycleTirage(dependances())();
    expect(await lireFiche(TABLE, "f1")).toEqual(avant);
    expect(await (await ouvrirBase()).count("journal")).toBe(1);
  });

  const lotNomme = {
    lot: "lot-1",
    mutations: [
      upsert("f1"),
      { ...upsert("f1"), op_uuid: "op-f1-b", record: { ...upsert("f1").record, op_uuid: "op-f1-b", code_voeu: "B" } },
      upsert("f2"),
      { op_uuid: "op-d2", type: "delete", table: TABLE, id: "f2", utilisateur: "julie" },
    ],
  };
  const apresLotNomme = async () => {
    const f1 = await lireFiche(TABLE, "f1");
    expect([f1?.code_voeu, f1?.version_enregistrement]).toEqual(["B", 2]);
    expect(await lireFiche(TABLE, "f2")).toBeUndefined();
    const journal = (await (await ouvrirBase()).getAll("journal")).map((e) => `${e.action} ${e.cible}`).sort();
    expect(journal).toEqual([`CREATION ${TABLE}:f1`, `CREATION ${TABLE}:f2`, `MODIFICATION ${TABLE}:f1`, `SUPPRESSION_GROUPEE ${TABLE}`]);
    expect(await lireLotEnAttente()).toBeNull();
  };

  it("a named batch handed again after its confirmation was lost is confirmed, not written a second time", async () => {
    let refusees = 1;
    const { appels } = hote([lotNomme], () => {
      if (refusees-- > 0) throw new Error("fenêtre fermée");
    });
    await creerCycleTirage(dependances())();
    // Stored, but the host did not hear it: the cycle stopped there.
    expect(appels).toEqual(["tirer_mutations_wifi", "confirmer_mutations_wifi"]);
    expect(await lireTable(TABLE)).toEqual([]);
    fermerBase();
    await creerCycleTirage(dependances())();
    expect(appels.slice(2)).toEqual(["tirer_mutations_wifi", "confirmer_mutations_wifi", "maj_snapshot_wifi"]);
    await apresLotNomme();
    await creerCycleTirage(dependances())();
    await apresLotNomme();
  });

  it("a named batch the window could not store is not confirmed, and is applied once when the host hands it again", async () => {
    const put = IDBObjectStore.prototype.put;
    let fermee = true;
    vi.spyOn(IDBObjectStore.prototype, "put").mockImplementation(function (this: IDBObjectStore, valeur: unknown, cle?: IDBValidKey) {
      if (fermee && (valeur as { cle?: string }).cle === "lot_wifi_en_attente") throw new DOMException("Fenêtre fermée", "AbortError");
      return put.call(this, valeur, cle);
    });
    const { appels } = hote([lotNomme]);
    await creerCycleTirage(dependances())();
    expect(appels).toEqual(["tirer_mutations_wifi"]);
    expect(await lireLotEnAttente()).toBeNull();
    fermee = false;
    fermerBase();
    await creerCycleTirage(dependances())();
    expect(appels.slice(1)).toEqual(["tirer_mutations_wifi", "confirmer_mutations_wifi", "maj_snapshot_wifi"]);
    await apresLotNomme();
  });

  it("runs one cycle at a time", async () => {
    const { appels } = hote([{ mutations: [upsert("f1")] }]);
    const cycle = creerCycleTirage(dependances());
    await Promise.all([cycle(), cycle(), cycle()]);
    expect(appels.filter((appel) => appel === "tirer_mutations_wifi")).toHaveLength(1);
    await cycle();
    expect(appels.filter((appel) => appel === "tirer_mutations_wifi")).toHaveLength(2);
  });

  describe("pushes only when the snapshot would change", () => {
    const cas: [string, (etat: { invitations: object[] }) => Promise<unknown>, boolean][] = [
      ["nothing happened", async () => undefined, false],
      ["only the journal was written", () => journaliser("proprietaire", "CONSULTATION", "tableau", ""), false],
      ["a record was saved", () => enregistrerFiche(TABLE, { id: "f9" }, "proprietaire"), true],
      ["a record was deleted", () => supprimerFiches(TABLE, ["f1"], "proprietaire"), true],
      ["the settings were saved", () => stockerStructure({ nomOrganisme: "Autre" }, "proprietaire"), true],
      ["the shell's invitations changed", async (etat) => (etat.invitations = [{ code: "654321" }]), true],
    ];
    it.each(cas)("%s", async (_nom, changer, pousse) => {
      const { appels } = hote([{ mutations: [upsert("f1")] }]);
      const etat = { invitations: [] as object[] };
      const cycle = creerCycleTirage({ ...dependances(), invitations: () => etat.invitations as never });
      await cycle();
      await cycle();
      expect(appels.filter((appel) => appel === "maj_snapshot_wifi")).toHaveLength(1);
      await changer(etat);
      await cycle();
      expect(appels.filter((appel) => appel === "maj_snapshot_wifi")).toHaveLength(pousse ? 2 : 1);
    });

    it("a pulled change is pushed back", async () => {
      const { appels } = hote([{}, { mutations: [upsert("f2")] }]);
      const cycle = creerCycleTirage(dependances());
      await cycle();
      await cycle();
      expect(appels.filter((appel) => appel === "maj_snapshot_wifi")).toHaveLength(2);
    });
  });
});
