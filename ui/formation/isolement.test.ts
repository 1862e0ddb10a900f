// Practice records are written like any other record, then looked for
// through every way the real file is read or leaves the device.
import { beforeEach, describe, expect, it } from "vitest";
import { catalogueModules } from "../catalogue";
import { module3 } from "../catalogue/modules/module3";
import { ouvrirBase } from "../store/base";
import { repartirDeZero } from "../store/baseDeTest";
import { dechiffrerSauvegarde } from "../store/chiffrement";
import { compterFichesFormation, ecrireEnregistrementFormation } from "../store/formation";
import { exporterPaquetSync } from "../store/paquetSync";
import { enregistrementEnMemoire } from "../store/enregistrementEnMemoire";
import { exporterSauvegarde, restaurerFichierSauvegarde } from "../store/sauvegarde";
import { construireSnapshot } from "../sharing/snapshot";
import { chargerListes } from "../workspace/chargement";
import { ecrireFicheModule } from "../workspace/ecritureFiche";
import { compterDepuisBase } from "../socle/comptage";
import { structureParDefaut } from "../socle/structure";

beforeEach(() => {
  repartirDeZero();
});

const reel = { table: module3.table, utilisateur: "awa", modeFormation: false };
const entrainement = { ...reel, modeFormation: true };

/** What a save function received, as the file's text. */
function fichierCapture() {
  const fichier = { texte: "" };
  const sauver = async (_nom: string, _type: string, texte: string) => {
    fichier.texte = texte;
    return { ok: true, message: "" };
  };
  return { fichier, sauver };
}

async function remplir() {
  await ecrireFicheModule(reel, { code_jalon: "JAL-REEL-1" });
  await ecrireFicheModule(entrainement, { code_jalon: "JAL-ESSAI-1" });
  await ecrireFicheModule(entrainement, { code_jalon: "JAL-ESSAI-2" });
  await ecrireFicheModule({ ...entrainement, table: "voeux_universites" }, { code_voeu: "VOEU-ESSAI" });
}

describe("fiches d'entraînement", () => {
  it("restent hors des listes ordinaires, des nombres du tableau de bord et du journal", async () => {
    await remplir();
    const codes = async (modeFormation: boolean) =>
      (await chargerListes(module3, { modeFormation })).fiches.map((fiche) => fiche.code_jalon).sort();
    expect(await codes(false)).toEqual(["JAL-REEL-1"]);
    expect(await codes(true)).toEqual(["JAL-ESSAI-1", "JAL-ESSAI-2"]);
    expect((await chargerListes(module3, { modeFormation: false })).references.voeux_universites).toEqual([]);

    expect(await compterDepuisBase()).toEqual({ module1: 0, module2: 0, module3: 1, module4: 0, module5: 0 });
    const journal = await (await ouvrirBase()).getAll("journal");
    expect(journal.map((entree: { cible: string }) => entree.cible.split(":")[0])).toEqual([module3.table]);
  });

  it("ne partent pas dans un paquet de synchronisation, pas plus que la progression", async () => {
    await remplir();
    await ecrireEnregistrementFormation({ id: "awa::module3", apprenant_id: "awa", module_id: "module3", note: 16 } as { id: string });
    const { fichier, sauver } = fichierCapture();
    expect((await exporterPaquetSync(sauver)).ok).toBe(true);
    const paquet = JSON.parse(fichier.texte) as { tables: Record<string, { code_jalon?: string }[]> };
    expect(Object.values(paquet.tables).flat().map((fiche) => fiche.code_jalon)).toEqual(["JAL-REEL-1"]);
    expect(fichier.texte).not.toContain("ESSAI");
    expect(fichier.texte).not.toContain("awa::module3");
  });

  it("ne partent pas dans l'instantané des invités, pas plus que la progression", async () => {
    await remplir();
    await ecrireEnregistrementFormation({ id: "awa::module3", apprenant_id: "awa", module_id: "module3", note: 16 } as { id: string });
    const texte = await construireSnapshot(structureParDefaut, []);
    const instantane = JSON.parse(texte) as { tables: Record<string, { code_jalon?: string }[]> };
    expect(Object.values(instantane.tables).flat().map((fiche) => fiche.code_jalon)).toEqual(["JAL-REEL-1"]);
    expect(texte).not.toContain("ESSAI");
    expect(texte).not.toContain("awa::module3");
  });

  it("une sauvegarde les garde marquées comme telles, sans la progression : restaurées, elles restent à l'écart", async () => {
    await remplir();
    await ecrireEnregistrementFormation({ id: "awa::module3", apprenant_id: "awa", module_id: "module3", note: 16 } as { id: string });
    const { fichier, sauver } = fichierCapture();
    expect((await exporterSauvegarde("phrase de test assez longue", {}, enregistrementEnMemoire(sauver))).ok).toBe(true);
    const contenu = JSON.stringify(await dechiffrerSauvegarde(JSON.parse(fichier.texte), "phrase de test assez longue"));
    expect(contenu).toContain("JAL-ESSAI-1");
    expect(contenu).not.toContain("awa::module3");

    repartirDeZero();
    await restaurerFichierSauvegarde(fichier.texte, "phrase de test assez longue", "awa");
    expect((await chargerListes(module3, { modeFormation: false })).fiches.map((fiche) => fiche.code_jalon)).toEqual(["JAL-REEL-1"]);
    expect(await compterDepuisBase()).toEqual({ module1: 0, module2: 0, module3: 1, module4: 0, module5: 0 });
    expect(await compterFichesFormation(module3.table)).toBe(2);
  });

  it("sont comptées par module pour l'écran de formation", async () => {
    await remplir();
    const nombres = await Promise.all(catalogueModules.map((module) => compterFichesFormation(module.table)));
    expect(nombres).toEqual([1, 0, 2, 0, 0]);
  });
});
