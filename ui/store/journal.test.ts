import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { repartirDeZero } from "./baseDeTest";
import { ouvrirBase } from "./base";
import { empreinteSha256 } from "./empreinte";
import { HASH_ORIGINE, journaliser, lireDerniersJournal, verifierJournal, type EntreeJournal } from "./journal";

const DEBUT = Date.parse("2026-12-01T03:49:33.800Z");

beforeEach(() => {
  repartirDeZero();
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(DEBUT);
});
afterEach(() => vi.useRealTimers());

/** Five entries, 10 ms apart, or all in the same millisecond. */
async function cinqEntrees(memeMilliseconde: boolean): Promise<EntreeJournal[]> {
  const entrees: EntreeJournal[] = [];
  for (let n = 0; n < 5; n += 1) {
    if (!memeMilliseconde) vi.setSystemTime(DEBUT + 10 * n);
    entrees.push(await journaliser("julie", "CREATION", `voeux_universites:${n}`, `version=${n + 1}`));
  }
  return entrees;
}

async function remplacer(entree: EntreeJournal): Promise<void> {
  await (await ouvrirBase()).put("journal", entree);
}

describe("journaliser", () => {
  it("chains each entry to the previous one with SHA-256 of the six fields", async () => {
    const [premiere, seconde] = await cinqEntrees(false);
    expect(premiere).toEqual({
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      horodatage: "2026-12-01T03:49:33.800Z",
      utilisateur: "julie",
      action: "CREATION",
      cible: "voeux_universites:0",
      details: "version=1",
      hash_precedent: "0".repeat(64),
      hash_courant: empreinteSha256(`${"0".repeat(64)}|2026-12-01T03:49:33.800Z|julie|CREATION|voeux_universites:0|version=1`),
    });
    expect(seconde?.hash_precedent).toBe(premiere?.hash_courant);
  });

  it("never dates an entry before the last one when the clock goes back", async () => {
    await journaliser("julie", "A", "c", "d");
    vi.setSystemTime(DEBUT - 3600000);
    const apres = await journaliser("julie", "B", "c", "d");
    expect(apres.horodatage).toBe("2026-12-01T03:49:33.800Z");
    expect(await verifierJournal()).toEqual({ intact: true, total: 2 });
    expect((await lireDerniersJournal()).map((entree) => entree.action)).toEqual(["B", "A"]);
  });
});

describe("verifierJournal", () => {
  it("finds an empty journal intact", async () => {
    expect(await verifierJournal()).toEqual({ intact: true, total: 0 });
  });

  describe.each([
    ["10 ms apart", false],
    ["in one millisecond", true],
  ])("with entries %s", (_, memeMilliseconde) => {
    it("finds the chain intact", async () => {
      await cinqEntrees(memeMilliseconde);
      expect(await verifierJournal()).toEqual({ intact: true, total: 5 });
    });

    it.each<[string, (entree: EntreeJournal) => Partial<EntreeJournal>]>([
      ["utilisateur", () => ({ utilisateur: "julia" })],
      ["action", () => ({ action: "CREATIOM" })],
      ["cible", (e) => ({ cible: e.cible.replace("2", "9") })],
      ["details", () => ({ details: "version=4" })],
      ["hash_precedent", (e) => ({ hash_precedent: `f${e.hash_precedent.slice(1)}` })],
      ["hash_courant", (e) => ({ hash_courant: `f${e.hash_courant.slice(1)}` })],
    ])("reports the position of an entry whose %s was changed", async (_, changement) => {
      const entrees = await cinqEntrees(memeMilliseconde);
      await remplacer({ ...entrees[2]!, ...changement(entrees[2]!) });
      expect(await verifierJournal()).toEqual({ intact: false, total: 5, anomalieIndex: 2 });
    });

    it("reports the position of the entry that followed a deleted one", async () => {
      const entrees = await cinqEntrees(memeMilliseconde);
      await (await ouvrirBase()).delete("journal", entrees[2]!.id);
      expect(await verifierJournal()).toEqual({ intact: false, total: 4, anomalieIndex: 2 });
    });

    it("reports the first entry when it does not start from 64 zeros", async () => {
      const [premiere] = await cinqEntrees(memeMilliseconde);
      const depart = `1${HASH_ORIGINE.slice(1)}`;
      const horsChaine = { ...premiere!, hash_precedent: depart };
      horsChaine.hash_courant = empreinteSha256(
        [depart, premiere!.horodatage, premiere!.utilisateur, premiere!.action, premiere!.cible, premiere!.details].join("|"),
      );
      await remplacer(horsChaine);
      expect(await verifierJournal()).toEqual({ intact: false, total: 5, anomalieIndex: 0 });
    });

    it("lists the latest entries newest first", async () => {
      const entrees = await cinqEntrees(memeMilliseconde);
      expect((await lireDerniersJournal(3)).map((entree) => entree.id)).toEqual(
        [entrees[4], entrees[3], entrees[2]].map((entree) => entree!.id),
      );
      expect(await lireDerniersJournal(80)).toHaveLength(5);
    });
  });

  it("reports a changed timestamp at that entry's position", async () => {
    const entrees = await cinqEntrees(false);
    await remplacer({ ...entrees[2]!, horodatage: entrees[2]!.horodatage.replace("820Z", "821Z") });
    expect(await verifierJournal()).toEqual({ intact: false, total: 5, anomalieIndex: 2 });
  });
});
