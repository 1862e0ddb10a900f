import { describe, expect, it } from "vitest";
import type { Fiche } from "../catalogue";
import type { Conflit } from "../store/conflits";
import { badgeSource, entetesComparaison, lignesComparaison, nomModule, texteValeur, titreConflits } from "./comparaison";

const base = {
  id: "voeu-123456789",
  op_uuid: "op",
  version_enregistrement: 4,
  cree_le: "2026-11-01T08:00:00.000Z",
  modifie_le: "2026-11-02T08:00:00.000Z",
  est_exemple: false,
  est_formation: false,
};

const conflit = (local: Record<string, unknown>, distant: Record<string, unknown>, table = "voeux_universites"): Conflit => ({
  table,
  id: base.id,
  local: { ...base, ...local } as Fiche,
  distant: { ...base, modifie_le: "autre", op_uuid: "autre", ...distant } as Fiche,
  source: "paquet",
});

describe("comparison of a conflict", () => {
  it("lists the local keys then the incoming-only keys, with catalogue labels and the differing rows marked", () => {
    const lignes = lignesComparaison(
      conflit({ code_voeu: "VOE-1", statut: "Accepté", note_libre: "x" }, { statut: "Refusé", code_voeu: "VOE-1", frais: 120 }),
    );
    expect(lignes).toEqual([
      { cle: "code_voeu", libelle: "Code vœu", local: "VOE-1", distant: "VOE-1", differente: false },
      { cle: "statut", libelle: "Statut vœu", local: "Accepté", distant: "Refusé", differente: true },
      { cle: "note_libre", libelle: "note_libre", local: "x", distant: "—", differente: true },
      { cle: "frais", libelle: "frais", local: "—", distant: "120", differente: true },
    ]);
  });

  it.each([
    [undefined, "—"],
    [null, "—"],
    ["", "—"],
    [0, "0"],
    [false, "false"],
    [["a", "b"], '["a","b"]'],
  ])("shows %j as %s", (valeur, texte) => {
    expect(texteValeur(valeur)).toBe(texte);
  });

  it("names the module, the source, the versions and the count", () => {
    const c = conflit({}, { version_enregistrement: undefined });
    expect(entetesComparaison(c)).toEqual(["Champ", "Ma version locale (v4)", "Version distante / Maître (v1)"]);
    expect(nomModule("voeux_universites")).toBe("Vœux d'universités et admissions");
    expect(nomModule("table_inconnue")).toBe("table_inconnue");
    expect(badgeSource({ source: "paquet" })).toBe("Conflit paquet local (.json)");
    expect(badgeSource({ source: "wifi" })).toBe("Conflit Wi-Fi (HTTP 409)");
    expect([titreConflits(1), titreConflits(2)]).toEqual([
      "Conflit de synchronisation (1 restant)",
      "Conflit de synchronisation (2 restants)",
    ]);
  });
});
