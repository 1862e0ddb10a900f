import { beforeEach, describe, expect, it } from "vitest";
import { dansTransaction, ouvrirBase, tablesModules } from "../store/base";
import { repartirDeZero } from "../store/baseDeTest";
import { lireTablesParTranches } from "./tranches";

beforeEach(() => repartirDeZero());

describe("lireTablesParTranches", () => {
  it.each([1, 3, 7, 200])("gives, slice after slice from %i record(s), the text of one whole read without training records", async (premiere) => {
    const table = tablesModules[0]!;
    await dansTransaction([table], async (transaction) => {
      for (let rang = 0; rang < 23; rang += 1) {
        await transaction.objectStore(table).put({ id: `f-${String(rang).padStart(2, "0")}`, rang, est_formation: rang % 5 === 0 });
      }
    });
    const entieres = ((await (await ouvrirBase()).getAll(table)) as { est_formation: boolean }[]).filter((f) => !f.est_formation);
    const textes = await lireTablesParTranches(premiere);
    expect(textes[table]).toBe(JSON.stringify(entieres));
    expect(JSON.parse(textes[table]!)).toHaveLength(18);
    expect(textes[tablesModules[1]!]).toBe("[]");
  });
});
