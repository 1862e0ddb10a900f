import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { repartirDeZero } from "./baseDeTest";
import { ouvrirBase } from "./base";
import { enregistrerFiche, supprimerFiches } from "./fiches";
import { journaliser, lireDerniersJournal, verifierJournal } from "./journal";
import { lireFiche, lireTable } from "./lectures";
import { lireTombstones } from "./tombstones";

const TABLE = "voeux_universites";

beforeEach(() => {
  repartirDeZero();
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-12-01T03:49:33.818Z"));
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

async function nombreEntreesJournal(): Promise<number> {
  return (await ouvrirBase()).count("journal");
}

describe("enregistrerFiche", () => {
  it("creates, modifies, and ignores a replay of the same operation", async () => {
    const creee = await enregistrerFiche(TABLE, { code_voeu: "VOE-1", statut: "Soumis EEF" }, "julie");
    expect(creee.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(creee).toMatchObject({
      version_enregistrement: 1,
      cree_le: "2026-12-01T03:49:33.818Z",
      modifie_le: "2026-12-01T03:49:33.818Z",
      est_exemple: false,
      est_formation: false,
    });
    expect(await lireFiche(TABLE, creee.id)).toEqual(creee);
    expect(await lireDerniersJournal()).toMatchObject([
      { utilisateur: "julie", action: "CREATION", cible: `${TABLE}:${creee.id}`, details: "version=1" },
    ]);

    vi.setSystemTime(new Date("2026-12-02T08:00:00.000Z"));
    const modifiee = await enregistrerFiche(TABLE, { id: creee.id, op_uuid: "op-2", statut: "Accepté" }, "paul");
    expect(modifiee).toMatchObject({
      id: creee.id,
      op_uuid: "op-2",
      version_enregistrement: 2,
      cree_le: "2026-12-01T03:49:33.818Z",
      modifie_le: "2026-12-02T08:00:00.000Z",
      code_voeu: "VOE-1",
      statut: "Accepté",
    });
    expect((await lireDerniersJournal())[0]).toMatchObject({ utilisateur: "paul", action: "MODIFICATION", details: "version=2" });

    vi.setSystemTime(new Date("2026-12-03T08:00:00.000Z"));
    const rejouee = await enregistrerFiche(TABLE, { id: creee.id, op_uuid: "op-2", statut: "Refusé" }, "paul");
    expect(rejouee).toEqual(modifiee);
    expect(await lireFiche(TABLE, creee.id)).toEqual(modifiee);
    expect(await nombreEntreesJournal()).toBe(2);
  });

  it("overrides the version and timestamps given in the values", async () => {
    await enregistrerFiche(TABLE, { id: "a", code_voeu: "X" }, "julie");
    const fiche = await enregistrerFiche(
      TABLE,
      { id: "a", version_enregistrement: 40, cree_le: "2000-01-01T00:00:00.000Z", modifie_le: "2000-01-01T00:00:00.000Z" },
      "julie",
    );
    expect(fiche).toMatchObject({
      version_enregistrement: 2,
      cree_le: "2026-12-01T03:49:33.818Z",
      modifie_le: "2026-12-01T03:49:33.818Z",
      code_voeu: "X",
    });
  });

  it("keeps training writes out of the journal and away from tombstones", async () => {
    await supprimerFiches(TABLE, ["f1"], "julie");
    const fiche = await enregistrerFiche(TABLE, { id: "f1", code_voeu: "F" }, "apprenant", true);
    expect(fiche.est_formation).toBe(true);
    expect(await nombreEntreesJournal()).toBe(1);
    expect(await lireTombstones()).toMatchObject([{ table: TABLE, id: "f1" }]);
  });

  it("refuses a table outside the catalogue and writes nothing", async () => {
    await expect(enregistrerFiche("comptes", { id: "x" }, "julie")).rejects.toThrow("Table de module inconnue : comptes.");
    await expect(supprimerFiches("journal", ["x"], "julie")).rejects.toThrow("Table de module inconnue : journal.");
    expect(await nombreEntreesJournal()).toBe(0);
  });
});

describe("supprimerFiches", () => {
  it("deletes, leaves one tombstone per id and one grouped entry", async () => {
    await enregistrerFiche(TABLE, { id: "a" }, "julie");
    await enregistrerFiche(TABLE, { id: "b" }, "julie");
    await enregistrerFiche(TABLE, { id: "c" }, "julie");
    vi.setSystemTime(new Date("2026-12-05T10:00:00.000Z"));
    expect(await supprimerFiches(TABLE, ["a", "b", "absent"], "paul")).toBe(3);
    expect((await lireTable(TABLE)).map((fiche) => fiche.id)).toEqual(["c"]);
    expect(await lireTombstones()).toEqual(
      ["a", "b", "absent"].map((id) => ({ table: TABLE, id, deleted_at: "2026-12-05T10:00:00.000Z", deleted_by: "paul" })),
    );
    expect((await lireDerniersJournal())[0]).toMatchObject({
      utilisateur: "paul",
      action: "SUPPRESSION_GROUPEE",
      cible: TABLE,
      details: "nb=3",
    });
  });

  it("does nothing for an empty list", async () => {
    expect(await supprimerFiches(TABLE, [], "paul")).toBe(0);
    expect(await nombreEntreesJournal()).toBe(0);
    expect(await lireTombstones()).toEqual([]);
  });

  it("lets a record written again after deletion live, without its tombstone", async () => {
    await enregistrerFiche(TABLE, { id: "a" }, "julie");
    await supprimerFiches(TABLE, ["a", "b"], "julie");
    const revenue = await enregistrerFiche(TABLE, { id: "a", code_voeu: "retour" }, "julie");
    expect(revenue.version_enregistrement).toBe(1);
    expect((await lireTombstones()).map((tombstone) => tombstone.id)).toEqual(["b"]);
    expect((await lireDerniersJournal())[0]).toMatchObject({ action: "CREATION", details: "version=1" });
  });

  it("pushes the oldest tombstone out with the 2001st", async () => {
    const ids = Array.from({ length: 2000 }, (_, n) => `id-${n}`);
    await supprimerFiches(TABLE, ids, "julie");
    await supprimerFiches(TABLE, ["id-2000"], "julie");
    const tombstones = await lireTombstones();
    expect(tombstones).toHaveLength(2000);
    expect(tombstones[0]?.id).toBe("id-1");
    expect(tombstones.at(-1)?.id).toBe("id-2000");
  });
});

describe("all or nothing", () => {
  // The journal entry is the last request of each write: making it fail must take back everything before it.
  async function faireEchouerLeJournal(): Promise<void> {
    const [entree] = await lireDerniersJournal(1);
    vi.spyOn(crypto, "randomUUID").mockReturnValue(entree!.id as ReturnType<typeof crypto.randomUUID>);
  }

  it("a failed write leaves neither the record, nor the tombstone change, nor a journal entry", async () => {
    await enregistrerFiche(TABLE, { id: "a", op_uuid: "op-1", code_voeu: "avant" }, "julie");
    await supprimerFiches(TABLE, ["b"], "julie");
    await faireEchouerLeJournal();

    await expect(enregistrerFiche(TABLE, { id: "a", op_uuid: "op-2", code_voeu: "après" }, "julie")).rejects.toThrow();
    await expect(enregistrerFiche(TABLE, { id: "b", op_uuid: "op-3" }, "julie")).rejects.toThrow();

    expect(await lireFiche(TABLE, "a")).toMatchObject({ op_uuid: "op-1", version_enregistrement: 1, code_voeu: "avant" });
    expect(await lireFiche(TABLE, "b")).toBeUndefined();
    expect((await lireTombstones()).map((tombstone) => tombstone.id)).toEqual(["b"]);
    expect(await nombreEntreesJournal()).toBe(2);
    expect(await verifierJournal()).toEqual({ intact: true, total: 2 });
  });

  it("a failed deletion keeps the records and the tombstone list as they were", async () => {
    await enregistrerFiche(TABLE, { id: "a" }, "julie");
    await faireEchouerLeJournal();

    await expect(supprimerFiches(TABLE, ["a"], "julie")).rejects.toThrow();

    expect(await lireFiche(TABLE, "a")).toBeDefined();
    expect(await lireTombstones()).toEqual([]);
    expect(await nombreEntreesJournal()).toBe(1);
  });
});

describe("concurrent writes", () => {
  it("200 writes started at once give 200 entries in one intact chain", async () => {
    vi.useRealTimers();
    const fiches = await Promise.all(
      Array.from({ length: 200 }, (_, n) => enregistrerFiche(TABLE, { id: `c-${n}`, code_voeu: `V-${n}` }, "julie")),
    );
    expect(new Set(fiches.map((fiche) => fiche.id)).size).toBe(200);
    const entrees = await (await ouvrirBase()).getAll("journal");
    expect(entrees).toHaveLength(200);
    expect(new Set(entrees.map((entree) => entree.hash_precedent)).size).toBe(200);
    expect(await verifierJournal()).toEqual({ intact: true, total: 200 });
  });

  it("writes, deletions and direct entries interleaved still form one chain", async () => {
    await Promise.all(
      Array.from({ length: 60 }, (_, n) =>
        [
          () => supprimerFiches("budget_campus", [`s-${n}`], "paul"),
          () => journaliser("paul", "MAJ_PARAMETRES", "structure", "Mon Entreprise"),
          () => enregistrerFiche("pieces_dossier", { id: `p-${n}` }, "julie"),
        ][n % 3]!(),
      ),
    );
    expect(await verifierJournal()).toEqual({ intact: true, total: 60 });
  });
});
