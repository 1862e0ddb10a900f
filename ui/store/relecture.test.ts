import { beforeEach, describe, expect, it } from "vitest";
import { dansTransaction } from "./base";
import { repartirDeZero } from "./baseDeTest";
import { enregistrerFiche, supprimerFiches } from "./fiches";
import { lireTable } from "./lectures";
import { lireTableSuivie, relireTableSuivie } from "./relecture";

const TABLE = "voeux_universites";

async function semer(ids: string[]): Promise<void> {
  for (const id of ids) await enregistrerFiche(TABLE, { id, etablissement_ville: `ville ${id}` }, "moi");
}

const ecrireBeaucoup = async () => {
  await dansTransaction([TABLE], async (transaction) => {
    for (let i = 0; i < 1001; i += 1) await transaction.objectStore(TABLE).put({ id: `n-${String(i).padStart(4, "0")}` });
  });
};

describe("relireTableSuivie", () => {
  beforeEach(() => repartirDeZero());

  const cas: [string, () => Promise<unknown>][] = [
    ["rien d'écrit", async () => undefined],
    ["une fiche modifiée", () => enregistrerFiche(TABLE, { id: "f-3", etablissement_ville: "Lille" }, "moi")],
    ["une fiche nouvelle au milieu des clés", () => enregistrerFiche(TABLE, { id: "f-35" }, "moi")],
    ["une fiche nouvelle en tête", () => enregistrerFiche(TABLE, { id: "a-0" }, "moi")],
    ["une fiche nouvelle en fin", () => enregistrerFiche(TABLE, { id: "z-9" }, "moi")],
    ["une fiche supprimée", () => supprimerFiches(TABLE, ["f-5"], "moi")],
    ["une fiche supprimée puis reprise", async () => {
      await supprimerFiches(TABLE, ["f-2"], "moi");
      await enregistrerFiche(TABLE, { id: "f-2", etablissement_ville: "Nantes" }, "moi");
    }],
    ["plusieurs écritures mêlées", async () => {
      await enregistrerFiche(TABLE, { id: "f-1", etablissement_ville: "Brest" }, "moi");
      await enregistrerFiche(TABLE, { id: "f-0b" }, "moi");
      await supprimerFiches(TABLE, ["f-8", "f-9"], "moi");
    }],
    ["la table vidée puis remplie", () =>
      dansTransaction([TABLE], async (transaction) => {
        await transaction.objectStore(TABLE).clear();
        await transaction.objectStore(TABLE).put({ id: "seule" });
      })],
    ["plus de fiches écrites que la relecture n'en relit", ecrireBeaucoup],
  ];

  it.each(cas)("%s : la même table qu'une lecture entière", async (_nom, ecrire) => {
    await semer(["f-0", "f-1", "f-2", "f-3", "f-4", "f-5", "f-6", "f-7", "f-8", "f-9"]);
    const lue = await lireTableSuivie(TABLE);
    await ecrire();
    const relue = await relireTableSuivie(TABLE, lue);
    expect(relue.fiches).toEqual(await lireTable(TABLE));
    // A second reading from the first one gives the same again, from nothing written since.
    expect((await relireTableSuivie(TABLE, relue)).fiches).toEqual(relue.fiches);
  });

  it("garde les mêmes objets pour les fiches qui n'ont pas été écrites", async () => {
    await semer(["f-0", "f-1", "f-2"]);
    const lue = await lireTableSuivie(TABLE);
    await enregistrerFiche(TABLE, { id: "f-1", etablissement_ville: "Pau" }, "moi");
    const relue = await relireTableSuivie(TABLE, lue);
    expect(relue.fiches[0]).toBe(lue.fiches[0]);
    expect(relue.fiches[2]).toBe(lue.fiches[2]);
    expect(relue.fiches[1]).not.toBe(lue.fiches[1]);
    expect(relue.fiches[1]?.etablissement_ville).toBe("Pau");
  });
});
