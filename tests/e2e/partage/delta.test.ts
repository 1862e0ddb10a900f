// The owner's pushes of what changed (deltas) leave on the real LAN server
// exactly the copy that a whole snapshot of the same store leaves: every
// table in order, deletion markers, guest changes not pulled yet on top, and
// training records kept out.
import { resolve } from "node:path";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { construirePageEssai, lancerChromium, servirDossier } from "../navigateur";
import { adresseBoucle, HotePartage } from "./hotePartage";

type Essai = Record<string, (...args: never[]) => Promise<unknown>>;

let navigateur: Browser;
let pageEssai: Awaited<ReturnType<typeof construirePageEssai>>;
let serveur: Awaited<ReturnType<typeof servirDossier>>;
let hote: HotePartage;

beforeAll(async () => {
  pageEssai = await construirePageEssai(resolve(import.meta.dirname, "delta/entree.ts"));
  [serveur, navigateur] = await Promise.all([servirDossier(pageEssai.dossier), lancerChromium()]);
  hote = new HotePartage();
});

afterAll(async () => {
  await navigateur?.close();
  await serveur?.fermer();
  await hote?.fermer();
  pageEssai?.nettoyer();
});

const V = "voeux_universites";
const B = "budget_campus";

function appeler(page: Page, nom: string, ...args: unknown[]): Promise<unknown> {
  return page.evaluate(([n, a]) => ((window as unknown as { essai: Essai }).essai[n as string] as (...x: unknown[]) => Promise<unknown>)(...(a as unknown[])), [
    nom,
    args,
  ] as const);
}

it("après une suite de deltas, la copie de l'hôte est celle d'un snapshot complet du même magasin", async () => {
  const page = await navigateur.newPage();
  await hote.brancher(page);
  await page.goto(serveur.url);
  await page.waitForFunction(() => "essai" in window);

  await appeler(page, "compte", {
    id: "c-julie", identifiant: "julie", nom_complet: "Julie", role: "gestionnaire", actif: true,
    sel_hex: "00", pin_hash_hex: "pin-julie", mot_de_passe_hash_hex: "mdp-julie",
  });
  for (const id of ["a1", "c3", "e5", "h8"]) await appeler(page, "ecrire", V, { id, ville: `Ville ${id}` });
  for (const id of ["b1", "b2"]) await appeler(page, "ecrire", B, { id, montant: 10 });
  await appeler(page, "ecrire", V, { id: "f-formation", ville: "Exercice" }, true);
  await appeler(page, "supprimer", V, ["h8"]);
  const base = adresseBoucle(String(await appeler(page, "demarrer")));
  await appeler(page, "cycle");

  const connexion = await fetch(`${base}/api/wifi/login`, {
    method: "POST",
    body: JSON.stringify({ identifiant: "julie", pin_hash_hex: "pin-julie", mot_de_passe_hash_hex: "mdp-julie" }),
  });
  const { token } = (await connexion.json()) as { token: string };
  let op = 0;
  const muter = async (corps: Record<string, unknown>) => {
    const reponse = await fetch(`${base}/api/wifi/mutate`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token}` },
      body: JSON.stringify({ op_uuid: `op-invite-${(op += 1)}`, force: true, ...corps }),
    });
    expect(reponse.status).toBe(200);
  };
  const lireHote = async () => {
    const reponse = await fetch(`${base}/api/wifi/snapshot`, { headers: { Authorization: `Bearer ${token}` } });
    return (await reponse.json()) as { tables: Record<string, { id: string }[]>; tombstones: unknown[]; structure: unknown };
  };

  // Guest changes pulled by the next cycle: a record created between two of the owner's, an edit, a deletion.
  await muter({ type: "upsert", table: V, record: { id: "b2", ville: "Créée par Julie" } });
  await muter({ type: "upsert", table: V, record: { id: "zz", ville: "Créée par Julie aussi" } });
  await muter({ type: "upsert", table: V, record: { id: "c3", ville: "Modifiée par Julie" } });
  await muter({ type: "delete", table: V, id: "e5" });
  await appeler(page, "cycle");

  // The owner's own changes: edits, a creation, a deletion of a guest's record, training records.
  await appeler(page, "ecrire", V, { id: "a1", ville: "Modifiée par le Propriétaire" });
  await appeler(page, "ecrire", V, { id: "d4", ville: "Nouvelle" });
  await appeler(page, "supprimer", V, ["b2"]);
  await appeler(page, "ecrire", B, { id: "b0", montant: 5 });
  await appeler(page, "ecrire", B, { id: "f-exercice", montant: 1 }, true);
  await appeler(page, "cycle");

  // Guest changes the owner has not pulled when it pushes again.
  await muter({ type: "upsert", table: V, record: { id: "ab", ville: "Pas encore tirée" } });
  await muter({ type: "upsert", table: V, record: { id: "a1", ville: "Julie après le Propriétaire" } });
  await muter({ type: "delete", table: B, id: "b1" });
  await appeler(page, "ecrire", V, { id: "a1", ville: "Le Propriétaire encore" });
  await appeler(page, "ecrire", V, { id: "ca", ville: "Autre nouvelle" });
  await appeler(page, "supprimer", B, ["b2"]);
  await appeler(page, "pousser");

  const poussees = hote.commandes.filter((nom) => nom.startsWith("maj_"));
  expect(poussees).toEqual(["maj_snapshot_wifi", "maj_delta_wifi", "maj_delta_wifi", "maj_delta_wifi"]);
  const apresDeltas = await lireHote();
  await appeler(page, "complet");
  const apresComplet = await lireHote();

  const tables = new Set([...Object.keys(apresDeltas.tables), ...Object.keys(apresComplet.tables)]);
  for (const table of tables) expect(apresDeltas.tables[table], table).toEqual(apresComplet.tables[table]);
  expect(apresDeltas.tombstones).toEqual(apresComplet.tombstones);
  expect(apresDeltas.structure).toEqual(apresComplet.structure);
  // The case is not empty: the guest's unpulled changes are on top, training records out.
  expect(apresDeltas.tables[V]!.map((fiche) => fiche.id)).toEqual(["a1", "c3", "ca", "d4", "zz", "ab"]);
  expect(apresDeltas.tables[V]![0]).toMatchObject({ ville: "Julie après le Propriétaire" });
  expect(apresDeltas.tables[B]!.map((fiche) => fiche.id)).toEqual(["b0"]);
  await page.close();
});
