import { beforeEach, describe, expect, it } from "vitest";
import type { Fiche } from "../catalogue";
import { repartirDeZero } from "./baseDeTest";
import { fusionnerParVersion, resoudreConflit, type Conflit } from "./conflits";
import { verifierJournal, lireDerniersJournal } from "./journal";
import { lireFiche } from "./lectures";

beforeEach(repartirDeZero);

const TABLE = "voeux_universites";

function fiche(version: number, champs: Record<string, unknown> = {}): Fiche {
  return {
    id: "voeu-1",
    op_uuid: `op-${version}`,
    version_enregistrement: version,
    cree_le: "2026-11-01T08:00:00.000Z",
    modifie_le: `2026-11-0${version}T08:00:00.000Z`,
    est_exemple: false,
    est_formation: false,
    code_voeu: "VOE-1",
    statut: "Soumis EEF",
    ...champs,
  };
}

function sansVersion(): Fiche {
  const { version_enregistrement: _version, ...reste } = fiche(1);
  return reste as Fiche;
}

describe("fusionnerParVersion", () => {
  it.each([
    ["unknown here", [], fiche(1), "ajoutes"],
    ["3 here, 4 incoming", [fiche(3)], fiche(4), "remplaces"],
    ["4 here, 3 incoming", [fiche(4)], fiche(3), "rien"],
    ["4 on both sides, another statut", [fiche(4)], fiche(4, { statut: "Accepté" }), "conflits"],
    ["4 on both sides, field only incoming", [fiche(4)], fiche(4, { remarque: "" }), "conflits"],
    [
      "4 on both sides, only modifie_le and op_uuid apart",
      [fiche(4)],
      fiche(4, { modifie_le: "2027-01-01T00:00:00.000Z", op_uuid: "autre" }),
      "rien",
    ],
    ["missing version on both sides, same data", [sansVersion()], sansVersion(), "rien"],
    ["missing version here, 1 incoming", [sansVersion()], fiche(1), "remplaces"],
  ] as const)("%s → %s", (_cas, locales, distante, attendu) => {
    const resultat = fusionnerParVersion(locales, [distante], TABLE);
    const compte = { ajoutes: resultat.ajoutes.length, remplaces: resultat.remplaces.length, conflits: resultat.conflits.length };
    expect(compte).toEqual({
      ajoutes: attendu === "ajoutes" ? 1 : 0,
      remplaces: attendu === "remplaces" ? 1 : 0,
      conflits: attendu === "conflits" ? 1 : 0,
    });
    if (attendu === "conflits") {
      expect(resultat.conflits[0]).toEqual({ table: TABLE, id: "voeu-1", local: locales[0], distant: distante, source: "paquet" });
    }
    if (attendu === "ajoutes" || attendu === "remplaces") expect(resultat[attendu][0]).toBe(distante);
  });
});

describe("resoudreConflit", () => {
  const conflit: Conflit = {
    table: TABLE,
    id: "voeu-1",
    local: fiche(4, { statut: "Accepté" }),
    distant: fiche(4, { statut: "Refusé" }),
    source: "paquet",
  };

  it.each([
    ["local", "Accepté", "CONFLIT_RESOLU_LOCAL", "Conflit résolu sur voeu-1 (version locale conservée)."],
    ["distant", "Refusé", "CONFLIT_RESOLU_DISTANT", "Conflit résolu sur voeu-1 (version distante appliquée)."],
  ] as const)("keeps the %s side as version 5 with a new op_uuid", async (choix, statut, action, message) => {
    const resultat = await resoudreConflit(conflit, choix, "julie");
    expect(resultat.message).toBe(message);
    const stockee = await lireFiche(TABLE, "voeu-1");
    expect(stockee).toEqual(resultat.fiche);
    expect(stockee).toMatchObject({ statut, version_enregistrement: 5, cree_le: "2026-11-01T08:00:00.000Z" });
    expect(stockee?.op_uuid).toMatch(/^[0-9a-f-]{36}$/);
    expect([conflit.local.op_uuid, conflit.distant.op_uuid]).not.toContain(stockee?.op_uuid);
    expect(await lireDerniersJournal()).toMatchObject([
      { utilisateur: "julie", action, cible: `${TABLE}:voeu-1`, details: "version=5" },
    ]);
    expect(await verifierJournal()).toEqual({ intact: true, total: 1 });
  });

  it("wins the next merge on the other device, and cuts the id to 10 characters in its message", async () => {
    const longue = { ...conflit, id: "0123456789abcdef", local: fiche(2, { id: "0123456789abcdef" }), distant: fiche(7, { id: "0123456789abcdef" }) };
    const { fiche: gagnante, message } = await resoudreConflit(longue, "local", "julie");
    expect(message).toBe("Conflit résolu sur 0123456789 (version locale conservée).");
    expect(gagnante.version_enregistrement).toBe(8);
    expect(fusionnerParVersion([longue.distant], [gagnante], TABLE).remplaces).toEqual([gagnante]);
  });

  it("refuses a table outside the catalogue and writes nothing", async () => {
    await expect(resoudreConflit({ ...conflit, table: "comptes" }, "local", "julie")).rejects.toThrow("Table de module inconnue");
    expect(await verifierJournal()).toEqual({ intact: true, total: 0 });
  });
});
