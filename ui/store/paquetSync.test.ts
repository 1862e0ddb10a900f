import { beforeEach, describe, expect, it, vi } from "vitest";
import { repartirDeZero } from "./baseDeTest";
import { enregistrerFiche, supprimerFiches } from "./fiches";
import type { SauverTexte } from "./fichiers";
import { lireDerniersJournal } from "./journal";
import { lireFiche, lireTable } from "./lectures";
import { construirePaquetSync, exporterPaquetSync, importerPaquetSync, type PaquetSync } from "./paquetSync";
import { lireTombstones } from "./tombstones";

beforeEach(repartirDeZero);

const VOEUX = "voeux_universites";
const BUDGET = "budget_campus";

async function installation() {
  const voeu = await enregistrerFiche(VOEUX, { code_voeu: "VOE-1", statut: "Soumis EEF" }, "julie");
  const mouvement = await enregistrerFiche(BUDGET, { reference_mvt: "MVT-1", montant: 1500 }, "julie");
  const pratique = await enregistrerFiche(VOEUX, { code_voeu: "VOE-PRATIQUE" }, "julie", true);
  const efface = await enregistrerFiche(VOEUX, { code_voeu: "VOE-EFFACE" }, "julie");
  await supprimerFiches(VOEUX, [efface.id], "julie");
  return { voeu, mouvement, pratique, efface };
}

/** Captures what the export would save. */
function sauveur(ok = true) {
  const fichiers: { nom: string; type: string; texte: string }[] = [];
  const sauver: SauverTexte = async (nom, type, texte) => {
    fichiers.push({ nom, type, texte });
    return ok ? { ok: true, message: `Fichier enregistré dans : /docs/${nom}` } : { ok: false, message: "Disque plein." };
  };
  return { fichiers, sauver };
}

describe("exporterPaquetSync", () => {
  it("saves every record but the training ones, and the tombstones, as two-space JSON", async () => {
    const { voeu, mouvement, efface } = await installation();
    const { fichiers, sauver } = sauveur();
    vi.spyOn(Date, "now").mockReturnValue(1765432100123);
    const resultat = await exporterPaquetSync(sauver);
    vi.restoreAllMocks();
    expect(resultat).toEqual({
      ok: true,
      message:
        "Paquet de synchronisation exporté (incluant 1 suppression(s)). Fichier enregistré dans : /docs/sync-orv-1765432100123.json",
    });
    const [fichier] = fichiers;
    expect(fichier).toMatchObject({ nom: "sync-orv-1765432100123.json", type: "application/json" });
    const paquet = JSON.parse(fichier?.texte ?? "") as PaquetSync;
    expect(fichier?.texte).toBe(JSON.stringify(paquet, null, 2));
    expect(paquet).toMatchObject({ version_format: 1, tombstones: [{ table: VOEUX, id: efface.id, deleted_by: "julie" }] });
    expect(paquet.genere_le).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(paquet.tables).toEqual({
      voeux_universites: [voeu],
      pieces_dossier: [],
      entretiens_tests: [],
      visa_logement: [],
      budget_campus: [mouvement],
    });
  });

  it("gives the save's own message when the save fails", async () => {
    await installation();
    expect(await exporterPaquetSync(sauveur(false).sauver)).toEqual({ ok: false, message: "Disque plein." });
  });
});

describe("importerPaquetSync", () => {
  it("reports 0 of everything for one's own fresh package", async () => {
    await installation();
    const avant = await lireTable(VOEUX);
    const resultat = await importerPaquetSync(JSON.stringify(await construirePaquetSync()), "julie");
    expect(resultat).toEqual({
      ok: true,
      ajoutes: 0,
      remplaces: 0,
      supprimes: 0,
      conflits: [],
      message: "Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.",
    });
    expect(await lireTable(VOEUX)).toEqual(avant);
  });

  it("adds, replaces, deletes by tombstone, counts conflicts and reports the progress", async () => {
    const { voeu, mouvement } = await installation();
    const inconnue = await enregistrerFiche("pieces_dossier", { code_piece: "PIE-9" }, "amina");
    const paquet = await construirePaquetSync();
    await supprimerFiches("pieces_dossier", [inconnue.id], "julie");
    const present = await enregistrerFiche(VOEUX, { code_voeu: "VOE-2" }, "julie");
    paquet.tables.voeux_universites = [
      { ...voeu, version_enregistrement: 2, statut: "Accepté" },
      { ...voeu, id: "conflit", version_enregistrement: 1, statut: "Refusé" },
    ];
    await enregistrerFiche(VOEUX, { id: "conflit", code_voeu: "VOE-3", statut: "En attente" }, "julie");
    paquet.tables.budget_campus = [{ ...mouvement, version_enregistrement: 0 }];
    paquet.tombstones.push({ table: VOEUX, id: present.id, deleted_at: "2026-12-01T00:00:00.000Z", deleted_by: "amina" });
    const etapes: [number, number][] = [];

    const resultat = await importerPaquetSync(new Blob([JSON.stringify(paquet)]), "julie", (faites, total) =>
      etapes.push([faites, total]),
    );
    expect(resultat).toMatchObject({
      ok: true,
      ajoutes: 1,
      remplaces: 1,
      supprimes: 1,
      message: "Synchronisation : 1 ajouté(s), 1 mis à jour, 1 supprimé(s), 1 conflit(s) à arbitrer.",
    });
    expect(resultat.ok && resultat.conflits.map((c) => [c.table, c.id, c.source])).toEqual([[VOEUX, "conflit", "paquet"]]);
    expect(etapes.at(0)).toEqual([0, 2]);
    expect(etapes.at(-1)).toEqual([2, 2]);
    expect(await lireFiche(VOEUX, voeu.id)).toMatchObject({ statut: "Accepté", version_enregistrement: 2 });
    expect(await lireFiche(VOEUX, present.id)).toBeUndefined();
    expect(await lireFiche(VOEUX, "conflit")).toMatchObject({ statut: "En attente" });
    // Deleted here, alive in the package: it comes back.
    expect(await lireFiche("pieces_dossier", inconnue.id)).toEqual(inconnue);
    expect(await lireFiche(BUDGET, mouvement.id)).toEqual(mouvement);
    expect((await lireTombstones()).map((t) => t.id)).toContain(present.id);
    expect((await lireDerniersJournal(1))[0]).toMatchObject({ action: "SYNC_TOMBSTONES", details: "nb=1" });
  });

  it.each([
    ["text that is not JSON", "{ pas du json"],
    ["a JSON array", "[]"],
    ["a foreign JSON object", JSON.stringify({ application: "autre", donnees: [1, 2] })],
    ["a table that is not a list", JSON.stringify({ tables: { voeux_universites: { id: "a" } } })],
    ["a record without id", JSON.stringify({ tables: { voeux_universites: [{ code_voeu: "VOE-9" }] } })],
    ["a record that is not an object", JSON.stringify({ tables: { voeux_universites: ["a"] }, tombstones: [] })],
  ])("refuses %s and changes nothing", async (_cas, texte) => {
    await installation();
    const [voeux, tombstones] = [await lireTable(VOEUX), await lireTombstones()];
    expect(await importerPaquetSync(texte, "julie")).toEqual({ ok: false, message: "Fichier de synchronisation invalide." });
    expect(await lireTable(VOEUX)).toEqual(voeux);
    expect(await lireTombstones()).toEqual(tombstones);
  });
});
