import { beforeEach, describe, expect, it } from "vitest";
import { catalogueModules, type Fiche } from "../catalogue";
import { repartirDeZero } from "../store/baseDeTest";
import { enregistrerFiche } from "../store/fiches";
import { chargerListes, tablesReferenceesDuModule, trierParModification } from "./chargement";

const [voeux, pieces] = catalogueModules;
if (!voeux || !pieces) throw new Error("catalogue incomplet");

const fiche = (id: string, modifie_le: unknown, autres: Partial<Fiche> = {}) =>
  ({ id, modifie_le, est_formation: false, ...autres }) as Fiche;

describe("trierParModification", () => {
  it("met la modification la plus récente en tête, une date absente en dernier", () => {
    const triees = trierParModification([
      fiche("a", "2026-01-01T00:00:00.000Z"),
      fiche("b", undefined),
      fiche("c", "2026-03-01T00:00:00.000Z"),
    ]);
    expect(triees.map((f) => f.id)).toEqual(["c", "a", "b"]);
  });
});

describe("chargerListes", () => {
  beforeEach(() => repartirDeZero());

  it("ne nomme chaque table référencée qu'une fois", () => {
    expect(tablesReferenceesDuModule(pieces)).toEqual(["voeux_universites"]);
    expect(tablesReferenceesDuModule(voeux)).toEqual([]);
  });

  it("sépare les fiches de formation des fiches réelles et lit la table des vœux référencés", async () => {
    await enregistrerFiche("pieces_dossier", { id: "p-reelle" }, "moi");
    await enregistrerFiche("pieces_dossier", { id: "p-formation" }, "moi", true);
    await enregistrerFiche("voeux_universites", { id: "v1", code_voeu: "VOEU-1" }, "moi");

    const reel = await chargerListes(pieces, { modeFormation: false });
    expect(reel.fiches.map((f) => f.id)).toEqual(["p-reelle"]);
    expect(reel.references.voeux_universites?.map((f) => f.id)).toEqual(["v1"]);

    const formation = await chargerListes(pieces, { modeFormation: true });
    expect(formation.fiches.map((f) => f.id)).toEqual(["p-formation"]);
    expect(formation.references.voeux_universites).toEqual([]);
  });

  it("sur un appareil invité, lit l'instantané sans les fiches de formation", async () => {
    const listes = await chargerListes(pieces, {
      modeFormation: false,
      tablesExternes: {
        pieces_dossier: [fiche("x", "2026-01-01"), fiche("y", "2026-02-01"), fiche("z", "2026-03-01", { est_formation: true })],
      },
    });
    expect(listes.fiches.map((f) => f.id)).toEqual(["y", "x"]);
    expect(listes.references.voeux_universites).toEqual([]);
  });
});
