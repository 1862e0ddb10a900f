import { openDB } from "idb";
import { beforeEach, describe, expect, it } from "vitest";
import { repartirDeZero } from "./baseDeTest";
import { fermerBase, NOM_BASE, ouvrirBase, VERSION_BASE } from "./base";

beforeEach(repartirDeZero);

const attendus: Record<string, { cle: string; index: string[] }> = {
  comptes: { cle: "id", index: ["identifiant", "role", "actif"] },
  parametres: { cle: "cle", index: [] },
  journal: { cle: "id", index: ["horodatage", "action", "cible"] },
  meta: { cle: "cle", index: [] },
  formation: { cle: "id", index: ["apprenant_id", "module_id", "etat"] },
  historique: { cle: "id", index: ["cible"] },
  pieces_jointes: { cle: "id", index: ["cle_fiche"] },
  voeux_universites: {
    cle: "id",
    index: ["cree_le", "est_exemple", "est_formation", "code_voeu", "etablissement_ville", "formation_visee", "type_procedure"],
  },
  pieces_dossier: {
    cle: "id",
    index: ["cree_le", "est_exemple", "est_formation", "code_piece", "date_echeance", "code_voeu", "categorie_piece"],
  },
  entretiens_tests: {
    cle: "id",
    index: ["cree_le", "est_exemple", "est_formation", "code_jalon", "date_rdv", "type_etape", "centre_lieu"],
  },
  visa_logement: {
    cle: "id",
    index: ["cree_le", "est_exemple", "est_formation", "code_demarche", "date_echeance", "volet_demarche", "organisme_partenaire"],
  },
  budget_campus: {
    cle: "id",
    index: ["cree_le", "est_exemple", "est_formation", "reference_mvt", "date_mvt", "type_mouvement", "poste_campus"],
  },
};

describe("ouvrirBase", () => {
  it("creates the named database, version 2, with every store, key and index", async () => {
    const base = await ouvrirBase();
    expect(NOM_BASE).toBe("veldor_com_veldor_orvanel");
    expect(base.name).toBe("veldor_com_veldor_orvanel");
    expect(base.version).toBe(VERSION_BASE);
    expect(VERSION_BASE).toBe(2);
    expect([...base.objectStoreNames].sort()).toEqual(Object.keys(attendus).sort());
    const transaction = base.transaction([...base.objectStoreNames]);
    for (const [nom, { cle, index }] of Object.entries(attendus)) {
      const magasin = transaction.objectStore(nom);
      expect(magasin.keyPath, nom).toBe(cle);
      expect([...magasin.indexNames].sort(), nom).toEqual([...index].sort());
      for (const nomIndex of index) expect(magasin.index(nomIndex).keyPath).toBe(nomIndex);
    }
  });

  it("upgrades a version 1 database: the history's and attachments' stores are added, every record kept", async () => {
    fermerBase();
    const ancienne = await openDB(NOM_BASE, 1, {
      upgrade(base) {
        base.createObjectStore("meta", { keyPath: "cle" });
        base.createObjectStore("voeux_universites", { keyPath: "id" }).createIndex("cree_le", "cree_le");
      },
    });
    await ancienne.put("voeux_universites", { id: "v1", cree_le: "2026-01-01" });
    ancienne.close();
    const base = await ouvrirBase();
    expect(base.version).toBe(2);
    expect([...base.objectStoreNames]).toEqual(expect.arrayContaining(["historique", "pieces_jointes"]));
    expect(await base.get("voeux_universites", "v1")).toEqual({ id: "v1", cree_le: "2026-01-01" });
  });

  it("keeps what was stored when the connection is closed and opened again", async () => {
    await (await ouvrirBase()).put("meta", { cle: "essai", valeur: 1 });
    fermerBase();
    expect(await (await ouvrirBase()).get("meta", "essai")).toEqual({ cle: "essai", valeur: 1 });
  });
});
