import { beforeEach, describe, expect, it } from "vitest";
import { repartirDeZero } from "./baseDeTest";
import { enregistrerFiche, supprimerFiches } from "./fiches";
import { lireDerniersJournal } from "./journal";
import { lireFiche } from "./lectures";
import {
  appliquerTombstones,
  fusionnerListes,
  fusionnerTombstones,
  lireTombstones,
  LIMITE_TOMBSTONES,
  type Tombstone,
} from "./tombstones";

beforeEach(repartirDeZero);

const tombstone = (table: string, id: string, deleted_at = "2026-12-01T00:00:00.000Z"): Tombstone => ({
  table,
  id,
  deleted_at,
  deleted_by: "julie",
});

describe("fusionnerListes", () => {
  it("replaces a known key in place and adds new keys at the end", () => {
    const stockees = [tombstone("t", "a"), tombstone("t", "b")];
    const fusion = fusionnerListes(stockees, [tombstone("t", "c"), tombstone("t", "a", "2027-01-01T00:00:00.000Z")]);
    expect(fusion).toEqual([tombstone("t", "a", "2027-01-01T00:00:00.000Z"), tombstone("t", "b"), tombstone("t", "c")]);
  });

  it("keys by table and id together", () => {
    expect(fusionnerListes([tombstone("t1", "a")], [tombstone("t2", "a")])).toHaveLength(2);
  });

  it("drops the oldest keys beyond 2000", () => {
    const stockees = Array.from({ length: LIMITE_TOMBSTONES }, (_, n) => tombstone("t", `${n}`));
    const fusion = fusionnerListes(stockees, [tombstone("t", "nouveau")]);
    expect(fusion).toHaveLength(2000);
    expect(fusion[0]?.id).toBe("1");
    expect(fusion.at(-1)?.id).toBe("nouveau");
  });
});

describe("stored tombstones", () => {
  it("reads an empty list when none is stored, then the merged list", async () => {
    expect(await lireTombstones()).toEqual([]);
    const fusion = await fusionnerTombstones([tombstone("t", "a"), "n'importe quoi", null, { table: "t" }]);
    expect(fusion).toEqual([tombstone("t", "a"), { table: "t", id: "", deleted_at: "", deleted_by: "" }]);
    expect(await lireTombstones()).toEqual(fusion);
  });
});

describe("appliquerTombstones", () => {
  it("deletes the records that exist, whatever their version, and journals the count", async () => {
    await enregistrerFiche("voeux_universites", { id: "a" }, "julie");
    await enregistrerFiche("voeux_universites", { id: "a" }, "julie");
    await enregistrerFiche("budget_campus", { id: "b" }, "julie");
    const recues = [tombstone("voeux_universites", "a"), tombstone("budget_campus", "b"), tombstone("budget_campus", "absent")];
    expect(await appliquerTombstones(recues, "paul")).toBe(2);
    expect(await lireFiche("voeux_universites", "a")).toBeUndefined();
    expect(await lireFiche("budget_campus", "b")).toBeUndefined();
    expect((await lireDerniersJournal())[0]).toMatchObject({
      utilisateur: "paul",
      action: "SYNC_TOMBSTONES",
      cible: "sync_locale",
      details: "nb=2",
    });
    expect(await lireTombstones()).toEqual(recues);
  });

  it("deletes nothing for unknown tables, empty ids or absent records, but keeps them travelling", async () => {
    await enregistrerFiche("voeux_universites", { id: "a" }, "julie");
    const recues = [tombstone("comptes", "a"), tombstone("voeux_universites", ""), tombstone("pieces_dossier", "a")];
    expect(await appliquerTombstones(recues, "paul")).toBe(0);
    expect(await lireFiche("voeux_universites", "a")).toBeDefined();
    expect(await lireDerniersJournal()).toHaveLength(1);
    expect(await lireTombstones()).toEqual(recues);
  });

  it("does nothing for an empty list", async () => {
    await supprimerFiches("voeux_universites", ["x"], "julie");
    expect(await appliquerTombstones([], "paul")).toBe(0);
    expect(await lireTombstones()).toHaveLength(1);
  });
});
