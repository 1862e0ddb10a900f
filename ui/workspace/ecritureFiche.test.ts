import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { repartirDeZero } from "../store/baseDeTest";
import { lireDerniersJournal } from "../store/journal";
import { lireTable } from "../store/lectures";
import {
  ecrireFicheModule,
  supprimerFichesModule,
  type ContexteEcriture,
  type Mutation,
  type ReponseMutation,
} from "./ecritureFiche";

const TABLE = "voeux_universites";
const MAINTENANT = "2026-03-05T09:30:00.000Z";

beforeEach(() => {
  repartirDeZero();
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(MAINTENANT));
});
afterEach(() => vi.useRealTimers());

const local = (modeFormation = false): ContexteEcriture => ({ table: TABLE, utilisateur: "julie", modeFormation });

/** A guest context whose master answers from the list given, in order. */
function invite(...reponses: ReponseMutation[]) {
  const envoyees: Mutation[] = [];
  const contexte: ContexteEcriture = {
    table: TABLE,
    utilisateur: "paul",
    modeFormation: false,
    onMutationExterne: async (mutation) => {
      envoyees.push(mutation);
      return reponses.shift() ?? { ok: true };
    },
  };
  return { contexte, envoyees };
}

describe("ecrireFicheModule on this device", () => {
  it("writes through the store with its journal entry and answers the stored record", async () => {
    const resultat = await ecrireFicheModule(local(), { code_voeu: "VOE-1", montant_attendu: 100 });
    expect(resultat.ok).toBe(true);
    expect(resultat.record).toMatchObject({ code_voeu: "VOE-1", version_enregistrement: 1, est_formation: false });
    expect(await lireTable(TABLE)).toEqual([resultat.record]);
    expect((await lireDerniersJournal())[0]).toMatchObject({ action: "CREATION", utilisateur: "julie" });
  });

  it("marks training records and keeps writing locally in training mode even on a guest device", async () => {
    const { contexte, envoyees } = invite();
    const resultat = await ecrireFicheModule({ ...contexte, modeFormation: true }, { code_voeu: "VOE-F" }, 1);
    expect(resultat.record).toMatchObject({ est_formation: true });
    expect(envoyees).toEqual([]);
    expect(await lireTable(TABLE)).toHaveLength(1);
  });

  it("reports a store failure as a message instead of raising", async () => {
    const resultat = await ecrireFicheModule({ ...local(), table: "inconnue" }, { code_voeu: "X" });
    expect(resultat).toEqual({ ok: false, message: "Enregistrement impossible : Table de module inconnue : inconnue." });
  });
});

describe("ecrireFicheModule on a guest device", () => {
  it("sends a new record as an upsert of version 1 without base version", async () => {
    const { contexte, envoyees } = invite({ ok: true });
    const resultat = await ecrireFicheModule(contexte, { code_voeu: "VOE-2", est_formation: true });
    const mutation = envoyees[0] as Extract<Mutation, { type: "upsert" }>;
    expect(mutation).not.toHaveProperty("base_version");
    expect(mutation).toMatchObject({
      type: "upsert",
      table: TABLE,
      record: { code_voeu: "VOE-2", version_enregistrement: 1, cree_le: MAINTENANT, modifie_le: MAINTENANT, est_formation: false },
    });
    expect(mutation.record.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(mutation.record.op_uuid).toMatch(/^[0-9a-f-]{36}$/);
    expect(mutation.record.op_uuid).not.toBe(mutation.record.id);
    expect(resultat).toEqual({ ok: true, record: mutation.record, message: undefined });
    expect(await lireTable(TABLE)).toEqual([]);
  });

  it("keeps the id, operation and creation time of an edit and counts from the base version", async () => {
    const { contexte, envoyees } = invite({ ok: true, record: { id: "f1", version_enregistrement: 5 }, message: "Reçu." });
    const valeurs = { id: "f1", op_uuid: "op-1", cree_le: "2025-01-01T00:00:00.000Z", code_voeu: "VOE-3" };
    const resultat = await ecrireFicheModule(contexte, valeurs, 4);
    expect(envoyees[0]).toEqual({
      type: "upsert",
      table: TABLE,
      base_version: 4,
      record: { ...valeurs, version_enregistrement: 5, modifie_le: MAINTENANT, est_formation: false },
    });
    expect(resultat).toEqual({ ok: true, record: { id: "f1", version_enregistrement: 5 }, message: "Reçu." });
  });

  it.each<[string, ReponseMutation, object]>([
    ["a conflict", { ok: false, conflit: true }, { ok: false, conflit: true, message: "Conflit détecté : choisissez la version dans la fenêtre de résolution." }],
    ["a conflict with its own message", { conflit: true, message: "Conflit de version détecté (HTTP 409)." }, { ok: false, conflit: true, message: "Conflit de version détecté (HTTP 409)." }],
    ["a queued write", { ok: true, horsLigne: true }, { ok: true, message: "Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation." }],
    ["a queued write with its own message", { ok: true, horsLigne: true, message: "Hors ligne : opération mise en brouillon local." }, { ok: true, message: "Hors ligne : opération mise en brouillon local." }],
    ["a refusal", { ok: false }, { ok: false, message: "Enregistrement refusé par l'appareil maître." }],
    ["a refusal with its reason", { ok: false, message: "Session Wi-Fi non active." }, { ok: false, message: "Session Wi-Fi non active." }],
  ])("reads %s", async (_cas, reponse, attendu) => {
    const { contexte, envoyees } = invite(reponse);
    const resultat = await ecrireFicheModule(contexte, { code_voeu: "VOE-4" });
    expect(resultat).toMatchObject(attendu);
    if (reponse.horsLigne) expect(resultat.record).toBe((envoyees[0] as { record: object }).record);
  });

  it("reports a sender that raises as a message", async () => {
    const contexte: ContexteEcriture = { ...local(), onMutationExterne: async () => Promise.reject(new Error("réseau coupé")) };
    expect(await ecrireFicheModule(contexte, {})).toEqual({ ok: false, message: "Enregistrement impossible : réseau coupé" });
  });
});

describe("supprimerFichesModule", () => {
  it("deletes every id in one store operation on this device", async () => {
    const a = (await ecrireFicheModule(local(), { code_voeu: "A" })).record!;
    const b = (await ecrireFicheModule(local(), { code_voeu: "B" })).record!;
    const resultat = await supprimerFichesModule(local(), [String(a.id), String(b.id)]);
    expect(resultat).toEqual({ ok: true, message: "2 élément(s) supprimé(s) définitivement.", supprimes: [a.id, b.id] });
    expect(await lireTable(TABLE)).toEqual([]);
    expect((await lireDerniersJournal())[0]).toMatchObject({ action: "SUPPRESSION_GROUPEE", details: "nb=2" });
  });

  it("sends one delete per id and counts a queued delete as done", async () => {
    const { contexte, envoyees } = invite({ ok: true }, { ok: false, horsLigne: true });
    const resultat = await supprimerFichesModule(contexte, ["a", "b"]);
    expect(envoyees).toEqual([
      { type: "delete", table: TABLE, id: "a" },
      { type: "delete", table: TABLE, id: "b" },
    ]);
    expect(resultat).toEqual({ ok: true, message: "2 élément(s) supprimé(s) définitivement.", supprimes: ["a", "b"] });
  });

  it.each<[string, ReponseMutation, string]>([
    ["its reason", { ok: false, message: "Rôle insuffisant." }, "Rôle insuffisant."],
    ["the default message", { ok: false }, "Suppression refusée par l'appareil maître."],
  ])("stops at the first refusal with %s, keeping what was sent", async (_cas, refus, message) => {
    const { contexte, envoyees } = invite({ ok: true }, refus, { ok: true });
    const resultat = await supprimerFichesModule(contexte, ["a", "b", "c"]);
    expect(envoyees.map((mutation) => (mutation as { id: string }).id)).toEqual(["a", "b"]);
    expect(resultat).toEqual({ ok: false, message, supprimes: ["a"] });
  });
});
