import { createCipheriv, createDecipheriv, pbkdf2Sync, randomBytes } from "node:crypto";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { catalogueModules, type Fiche } from "../catalogue";
import { ouvrirBase } from "./base";
import { repartirDeZero } from "./baseDeTest";
import { chiffrerSauvegarde, dechiffrerSauvegarde, type EnveloppeSauvegarde } from "./chiffrement";
import { enregistrerFiche, supprimerFiches } from "./fiches";
import type { SauverTexte } from "./fichiers";
import { enregistrementEnMemoire } from "./enregistrementEnMemoire";
import { lireDerniersJournal, verifierJournal } from "./journal";
import { lireParametre, lireTable } from "./lectures";
import { stockerStructure } from "./parametres";
import { exporterSauvegarde, restaurerFichierSauvegarde, restaurerSauvegarde } from "./sauvegarde";
import { lireTombstones } from "./tombstones";

// Each case derives a key with 600,000 PBKDF2 rounds, slow on a loaded machine.
vi.setConfig({ testTimeout: 120000 });

beforeEach(repartirDeZero);

const PHRASE = "Horizon-Lyon-2027";
const INVALIDE = "Phrase secrète incorrecte ou fichier de sauvegarde invalide.";
const STRUCTURE = { nomOrganisme: "Bureau Horizon Campus", paysCode: "CD", afficherLogo: true };

async function installation() {
  await stockerStructure(STRUCTURE, "julie");
  const fiches = [
    await enregistrerFiche("voeux_universites", { code_voeu: "VOE-1", statut: "Accepté" }, "julie"),
    await enregistrerFiche("voeux_universites", { code_voeu: "VOE-PRATIQUE" }, "julie", true),
    await enregistrerFiche("budget_campus", { reference_mvt: "MVT-1", montant: 1500 }, "julie"),
  ];
  // A second version, and a sample, so versions and flags vary.
  fiches[0] = await enregistrerFiche("voeux_universites", { id: fiches[0]?.id, statut: "Refusé" }, "julie");
  const exemple: Fiche = { ...(fiches[2] as Fiche), id: "ex-module5-1", est_exemple: true, version_enregistrement: 7 };
  await (await ouvrirBase()).put("budget_campus", exemple);
  return fiches;
}

/** Everything a restore may or may not touch. */
async function etatDuMagasin() {
  const base = await ouvrirBase();
  const tables = Object.fromEntries(
    await Promise.all(catalogueModules.map(async (module) => [module.table, await lireTable(module.table)] as const)),
  );
  return {
    tables,
    structure: await lireParametre("structure"),
    journal: await base.getAll("journal"),
    tombstones: await lireTombstones(),
    comptes: await base.getAll("comptes"),
    formation: await base.getAll("formation"),
  };
}

async function exporter(): Promise<{ nom: string; texte: string }> {
  let fichier = { nom: "", texte: "" };
  const sauver: SauverTexte = async (nom, type, texte) => {
    expect(type).toBe("application/json");
    fichier = { nom, texte };
    return { ok: true, message: `Fichier enregistré dans : /docs/${nom}` };
  };
  expect((await exporterSauvegarde(PHRASE, STRUCTURE, enregistrementEnMemoire(sauver))).message).toBe(
    `Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : /docs/${fichier.nom}`,
  );
  return fichier;
}

async function attendreRefus(texte: string, phrase = PHRASE): Promise<void> {
  const avant = await etatDuMagasin();
  await expect(restaurerFichierSauvegarde(texte, phrase, "julie")).rejects.toThrow(INVALIDE);
  expect(await etatDuMagasin()).toEqual(avant);
}

describe("backup export and restore", () => {
  it("gives back every record, version, flag and timestamp and the settings, with one journal entry", async () => {
    await installation();
    const avant = await etatDuMagasin();
    const { nom, texte } = await exporter();
    expect(nom).toMatch(/^orv-sauvegarde-\d{13}\.veldor\.json$/);
    const enveloppe = JSON.parse(texte) as EnveloppeSauvegarde;
    expect(texte).toBe(JSON.stringify(enveloppe, null, 2));
    expect(enveloppe).toMatchObject({ version: 1, algorithme: "AES-256-GCM", kdf: "PBKDF2-SHA-256", iterations: 600000 });
    expect([enveloppe.sel.length, enveloppe.iv.length]).toEqual([16, 12]);
    expect(await dechiffrerSauvegarde(enveloppe, PHRASE)).toMatchObject({ application: "com.veldor.orvanel", structure: STRUCTURE });

    // Everything changes after the export: a record deleted, one added, the settings replaced.
    const [voeu] = avant.tables.voeux_universites as Fiche[];
    await supprimerFiches("voeux_universites", [String(voeu?.id)], "julie");
    await enregistrerFiche("pieces_dossier", { code_piece: "PIE-APRES" }, "julie");
    await stockerStructure({ nomOrganisme: "Autre" }, "julie");
    const journalAvant = await lireDerniersJournal(500);

    const progres: [number, number][] = [];
    const resultat = await restaurerFichierSauvegarde(texte, PHRASE, "amina", (faites, total) => progres.push([faites, total]));
    expect(resultat).toEqual({ tablesRestaurees: 5, lignesRestaurees: 4, structure: STRUCTURE });
    expect(progres.at(-1)).toEqual([4, 4]);
    const apres = await etatDuMagasin();
    expect(apres.tables).toEqual(avant.tables);
    expect(apres.structure).toEqual(STRUCTURE);
    // Tombstones are not part of a backup: the deletion made after the export is still marked.
    expect(apres.tombstones.map((t) => t.id)).toEqual([voeu?.id]);
    const journal = await lireDerniersJournal(500);
    expect(journal.length).toBe(journalAvant.length + 1);
    expect(journal[0]).toMatchObject({
      utilisateur: "amina",
      action: "RESTAURATION_SAUVEGARDE",
      cible: "base_locale",
      details: "tables=5;lignes=4",
    });
    expect(await verifierJournal()).toMatchObject({ intact: true });
  });

  it("refuses a phrase one character off and changes nothing", async () => {
    await installation();
    const { texte } = await exporter();
    await supprimerFiches("budget_campus", ["ex-module5-1"], "julie");
    await attendreRefus(texte, PHRASE.slice(0, -1) + "8");
  });

  it("leaves a table the content lacks as it is and counts 4 modules", async () => {
    const [voeu, , mouvement] = await installation();
    const contenu = { application: "com.veldor.orvanel", exporte_le: "2026-12-01T00:00:00.000Z" } as Record<string, unknown>;
    for (const { table } of catalogueModules.slice(0, 4)) contenu[table] = [];
    contenu.voeux_universites = [voeu];
    const budgetAvant = await lireTable("budget_campus");
    const texte = JSON.stringify(await chiffrerSauvegarde(contenu, PHRASE));
    expect(await restaurerFichierSauvegarde(texte, PHRASE, "julie")).toEqual({ tablesRestaurees: 4, lignesRestaurees: 1 });
    expect(await lireTable("voeux_universites")).toEqual([voeu]);
    expect(await lireTable("budget_campus")).toEqual(budgetAvant);
    expect(budgetAvant).toContainEqual(mouvement);
    // No settings in the content: the stored ones stay.
    expect(await lireParametre("structure")).toEqual(STRUCTURE);
  });

  it("refuses a phrase shorter than 6 characters before encrypting anything", async () => {
    await expect(chiffrerSauvegarde({}, "12345")).rejects.toThrow("La phrase de sauvegarde doit contenir au moins 6 caractères.");
  });
});

describe("damaged backup files", () => {
  it.each<[string, (texte: string, enveloppe: EnveloppeSauvegarde) => string]>([
    ["truncated", (texte) => texte.slice(0, Math.floor(texte.length * 0.8))],
    [
      "one byte of donnees changed",
      (_t, e) => JSON.stringify({ ...e, donnees: e.donnees.map((octet, i) => (i === 40 ? octet ^ 1 : octet)) }),
    ],
    ["not JSON", () => "ceci n'est pas une sauvegarde"],
    ["a foreign JSON object", () => JSON.stringify({ application: "autre", lignes: [1, 2, 3] })],
    ["an iv of 16 bytes", (_t, e) => JSON.stringify({ ...e, iv: [...e.iv, 0, 0, 0, 0] })],
    ["bytes out of range", (_t, e) => JSON.stringify({ ...e, sel: e.sel.map((octet) => octet + 256) })],
    // Refused before any round: 2^32 - 1 of them would take hours.
    ["iterations far above the bound", (_t, e) => JSON.stringify({ ...e, iterations: 4294967295 })],
  ])("%s: the invalid-file message and nothing changes", async (_cas, abimer) => {
    await installation();
    const { texte } = await exporter();
    await supprimerFiches("voeux_universites", ["a"], "julie");
    await attendreRefus(abimer(texte, JSON.parse(texte) as EnveloppeSauvegarde));
  });

  it.each([
    ["a table that is not a list", { voeux_universites: { id: "a" } }],
    ["a record without id", { voeux_universites: [{ code_voeu: "VOE-9" }] }],
    ["an empty id", { pieces_dossier: [{ id: "" }] }],
    ["a numeric id", { budget_campus: [{ id: 12 }] }],
    ["a record that is not an object", { visa_logement: ["a"] }],
    ["settings that are a list", { voeux_universites: [], structure: ["Bureau"] }],
    ["settings that are text", { structure: "Bureau" }],
    ["content that is a list", [{ id: "a" }]],
  ])("decrypts but refuses %s before touching any table", async (_cas, contenu) => {
    await installation();
    await attendreRefus(JSON.stringify(await chiffrerSauvegarde(contenu, PHRASE)));
  });

  it("keeps every table, the settings and the journal when writing the last table fails", async () => {
    await installation();
    const { texte } = await exporter();
    await enregistrerFiche("voeux_universites", { code_voeu: "VOE-APRES" }, "julie");
    const base = await ouvrirBase();
    const prototype = Object.getPrototypeOf(base.transaction("budget_campus").objectStore("budget_campus")) as {
      put: (...args: unknown[]) => unknown;
    };
    const put = prototype.put;
    const espion = vi.spyOn(prototype, "put").mockImplementation(function (this: { name: string }, ...args: unknown[]) {
      if (this.name === "budget_campus") throw new DOMException("Espace de stockage plein.", "QuotaExceededError");
      return put.apply(this, args);
    });
    try {
      await attendreRefus(texte);
      expect(espion).toHaveBeenCalled();
    } finally {
      espion.mockRestore();
    }
  });

  it("writes a large restore in batches and reports each one", async () => {
    const fiches = Array.from({ length: 450 }, (_v, i) => ({ id: `f-${i}`, version_enregistrement: 1, code_voeu: `VOE-${i}` }));
    const progres: [number, number][] = [];
    const resultat = await restaurerSauvegarde({ voeux_universites: fiches }, "julie", (faites, total) =>
      progres.push([faites, total]),
    );
    expect(resultat).toEqual({ tablesRestaurees: 1, lignesRestaurees: 450 });
    expect(progres).toEqual([0, 100, 200, 300, 400, 450].map((faites) => [faites, 450]));
    expect((await lireTable("voeux_universites")).length).toBe(450);
  });
});

describe("an open format", () => {
  it("decrypts a large content whose characters straddle the decoding slices", async () => {
    const contenu = { structure: { mentions: "é€😀\n".repeat(120000) }, voeux_universites: [{ id: "v-1" }] };
    const enveloppe = await chiffrerSauvegarde(contenu, PHRASE);
    expect(await dechiffrerSauvegarde(enveloppe, PHRASE)).toEqual(contenu);
  });

  it("opens an envelope made by Node's own PBKDF2 and AES-256-GCM", async () => {
    const contenu = { application: "com.veldor.orvanel", voeux_universites: [{ id: "v-1", code_voeu: "VOE-É" }] };
    const sel = randomBytes(16);
    const iv = randomBytes(12);
    const cle = pbkdf2Sync("phrase à l'accent", sel, 600000, 32, "sha256");
    const chiffreur = createCipheriv("aes-256-gcm", cle, iv);
    const donnees = Buffer.concat([chiffreur.update(JSON.stringify(contenu), "utf8"), chiffreur.final(), chiffreur.getAuthTag()]);
    const enveloppe = { version: 1, algorithme: "AES-256-GCM", kdf: "PBKDF2-SHA-256", sel: [...sel], iv: [...iv], donnees: [...donnees] };
    // `iterations` left out: 600,000 is taken.
    expect(await dechiffrerSauvegarde(enveloppe, "phrase à l'accent")).toEqual(contenu);
  });

  it("makes an envelope that Node's own PBKDF2 and AES-256-GCM open", async () => {
    const contenu = { application: "com.veldor.orvanel", structure: { nomOrganisme: "Bureau Œuvre" } };
    const enveloppe = await chiffrerSauvegarde(contenu, "phrase à l'accent");
    const cle = pbkdf2Sync("phrase à l'accent", Buffer.from(enveloppe.sel), enveloppe.iterations, 32, "sha256");
    const octets = Buffer.from(enveloppe.donnees);
    const dechiffreur = createDecipheriv("aes-256-gcm", cle, Buffer.from(enveloppe.iv));
    dechiffreur.setAuthTag(octets.subarray(-16));
    const clair = Buffer.concat([dechiffreur.update(octets.subarray(0, -16)), dechiffreur.final()]).toString("utf8");
    expect(JSON.parse(clair)).toEqual(contenu);
  });
});
