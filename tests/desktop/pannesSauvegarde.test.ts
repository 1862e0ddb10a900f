// The executable killed (SIGKILL) while it restores a 5 × 2,000-record
// backup, then while it imports a sync package: after a restart the store is
// wholly before or wholly after the restore, and the import run again ends
// where an uninterrupted import would.
import { pbkdf2, randomBytes, createCipheriv } from "node:crypto";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, describe, expect, it } from "vitest";
import { BancPartage } from "./partage/charge";
import { creerProprietaire, ouvrirEquipe } from "./partage/equipeProprietaire";
import { contient } from "./webdriver";

const TABLES = ["voeux_universites", "pieces_dossier", "entretiens_tests", "visa_logement", "budget_campus"];
const PHRASE = "Horizon-Lyon-2027";
const AVANT = 50;
const SAUVEGARDEES = 2000;
const MAINTENANT = new Date().toISOString();

type Fiche = { id: string; etiquette: string; version_enregistrement: number };
const fiche = (id: string, etiquette: string, version: number) => ({
  id,
  etiquette,
  op_uuid: `op-${id}-${version}`,
  version_enregistrement: version,
  cree_le: MAINTENANT,
  modifie_le: MAINTENANT,
  est_exemple: false,
  est_formation: false,
});

async function ecrireSauvegarde(chemin: string): Promise<void> {
  const contenu: Record<string, unknown> = { application: "com.veldor.orvanel", exporte_le: MAINTENANT };
  for (const table of TABLES) contenu[table] = Array.from({ length: SAUVEGARDEES }, (_, i) => fiche(`sauv-${table}-${i}`, "sauvegarde", 3));
  const sel = randomBytes(16);
  const iv = randomBytes(12);
  const cle = await promisify(pbkdf2)(PHRASE, sel, 600000, 32, "sha256");
  const chiffreur = createCipheriv("aes-256-gcm", cle, iv);
  const donnees = Buffer.concat([chiffreur.update(JSON.stringify(contenu), "utf8"), chiffreur.final(), chiffreur.getAuthTag()]);
  const enveloppe = { version: 1, algorithme: "AES-256-GCM", kdf: "PBKDF2-SHA-256", iterations: 600000, sel: [...sel], iv: [...iv], donnees: [...donnees] };
  writeFileSync(chemin, JSON.stringify(enveloppe));
}

/** 2,000 new records per table, the first 10 "before" records at version 2, the last one deleted. */
function paquet(): { tables: Record<string, ReturnType<typeof fiche>[]>; tombstones: object[] } {
  const tables: Record<string, ReturnType<typeof fiche>[]> = {};
  for (const table of TABLES) {
    tables[table] = [
      ...Array.from({ length: 10 }, (_, i) => fiche(`avant-${table}-${i}`, "paquet-maj", 2)),
      ...Array.from({ length: SAUVEGARDEES }, (_, i) => fiche(`paq-${table}-${i}`, "paquet", 2)),
    ];
  }
  const tombstones = TABLES.map((table) => ({ table, id: `avant-${table}-${AVANT - 1}`, deleted_at: MAINTENANT, deleted_by: "autre" }));
  return { tables, tombstones };
}

/** What an uninterrupted import gives from `base`: newer or unknown records taken, marked ones deleted. */
function attendu(base: Record<string, Fiche[]>, colis: ReturnType<typeof paquet>): Record<string, string[]> {
  const resultat: Record<string, string[]> = {};
  for (const table of TABLES) {
    const parId = new Map(base[table]!.map((f) => [f.id, `${f.id}:${f.etiquette}:${f.version_enregistrement}`]));
    for (const marque of colis.tombstones as { table: string; id: string }[]) if (marque.table === table) parId.delete(marque.id);
    for (const f of colis.tables[table]!) {
      const locale = base[table]!.find((l) => l.id === f.id);
      if (!locale || f.version_enregistrement > locale.version_enregistrement) parId.set(f.id, `${f.id}:${f.etiquette}:${f.version_enregistrement}`);
    }
    resultat[table] = [...parId.values()].sort();
  }
  return resultat;
}

const LIRE_TABLES = `
  const [tables, fin] = arguments;
  const demande = indexedDB.open("veldor_com_veldor_orvanel");
  demande.onsuccess = () => {
    const t = demande.result.transaction([...tables, "journal"]);
    const resultat = { tables: {}, restaurations: 0 };
    for (const table of tables) {
      const r = t.objectStore(table).getAll();
      r.onsuccess = () => (resultat.tables[table] = r.result.map((f) => ({ id: f.id, etiquette: f.etiquette, version_enregistrement: f.version_enregistrement })));
    }
    const j = t.objectStore("journal").getAll();
    j.onsuccess = () => (resultat.restaurations = j.result.filter((e) => e.action === "RESTAURATION_SAUVEGARDE").length);
    t.oncomplete = () => { demande.result.close(); fin(resultat); };
  };`;

/** Waits in the page until a progress bar stands between 10 % and 90 %. */
const ATTENDRE_MI_CHEMIN = `
  const fin = arguments[0];
  const limite = Date.now() + 300000;
  const tour = () => {
    const barre = document.querySelector("progress");
    if (barre && barre.max > 1 && barre.value >= barre.max * 0.1 && barre.value <= barre.max * 0.9) return fin({ faites: barre.value, total: barre.max });
    if (Date.now() > limite) return fin(null);
    setTimeout(tour, 5);
  };
  tour();`;

type Lu = { tables: Record<string, Fiche[]>; restaurations: number };

describe("restauration et import interrompus par l'arrêt brutal de l'exécutable", { timeout: 900000 }, () => {
  const banc = new BancPartage();
  afterAll(() => banc.fermer());
  const lire = () => banc.session.executerAsync<Lu>(LIRE_TABLES, TABLES);

  it("restauration de 5 × 2 000 fiches tuée en cours : tout avant ou tout après", async () => {
    await banc.pilote.demarrer(banc.environnement);
    banc.session = await banc.pilote.ouvrirSession();
    await creerProprietaire(banc.session);
    await banc.session.executerAsync(
      `const [tables, n, maintenant, fin] = arguments;
       const demande = indexedDB.open("veldor_com_veldor_orvanel");
       demande.onsuccess = () => {
         const t = demande.result.transaction(tables, "readwrite");
         for (const table of tables) for (let i = 0; i < n; i += 1) {
           const id = "avant-" + table + "-" + i;
           t.objectStore(table).put({ id, etiquette: "avant", op_uuid: "op-" + id, version_enregistrement: 1, cree_le: maintenant, modifie_le: maintenant, est_exemple: false, est_formation: false });
         }
         t.oncomplete = () => { demande.result.close(); fin(true); };
       };`,
      TABLES,
      AVANT,
      MAINTENANT,
    );
    const fichier = join(banc.dossiers.maison, "orv-sauvegarde-essai.veldor.json");
    await ecrireSauvegarde(fichier);

    await banc.session.cliquer(await banc.session.element(`return document.querySelector('header button[aria-label="Paramètres"]')`));
    await banc.session.attendre(contient("Affichage des formulaires, sauvegardes chiffrées et exemples"), 60000);
    await banc.session.saisir(
      await banc.session.element(`return [...document.querySelectorAll("label")].find((l) => l.textContent.includes("Restaurer sauvegarde"))?.querySelector("input") ?? null`),
      fichier,
    );
    await banc.session.attendre(contient("Restaurer une sauvegarde chiffrée"), 60000);
    await banc.session.saisir(await banc.session.champ("Phrase secrète"), PHRASE);
    await banc.session.cliquer(await banc.session.bouton("Déchiffrer et restaurer"));
    const avancement = await banc.session.executerAsync<{ faites: number; total: number } | null>(ATTENDRE_MI_CHEMIN);
    await banc.tuerProprietaire();
    expect(avancement, "restauration jamais vue en cours").not.toBeNull();

    await banc.redemarrerProprietaire();
    const lu = await lire();
    const avant = TABLES.every((t) => lu.tables[t]!.length === AVANT && lu.tables[t]!.every((f) => f.etiquette === "avant")) && lu.restaurations === 0;
    const apres =
      TABLES.every((t) => lu.tables[t]!.length === SAUVEGARDEES && lu.tables[t]!.every((f) => f.etiquette === "sauvegarde")) && lu.restaurations === 1;
    const comptes = TABLES.map((t) => lu.tables[t]!.length).join(", ");
    console.log(`tué à ${avancement!.faites} / ${avancement!.total} : ${avant ? "tout avant" : apres ? "tout après" : "MÉLANGE"} (${comptes}; ${lu.restaurations} restauration(s) au journal)`);
    expect(avant || apres, comptes).toBe(true);
  });

  it("import d'un paquet tué en cours puis relancé : même état final qu'un import complet", async () => {
    const base = (await lire()).tables;
    const colis = paquet();
    const fichier = join(banc.dossiers.maison, "sync-orv-essai.json");
    writeFileSync(fichier, JSON.stringify({ version_format: 1, genere_le: MAINTENANT, ...colis }, null, 2));
    const importer = async () => {
      await ouvrirEquipe(banc.session);
      await banc.session.saisir(
        await banc.session.element(`return [...document.querySelectorAll("label")].find((l) => l.textContent.includes("Importer paquet sync"))?.querySelector("input") ?? null`),
        fichier,
      );
    };
    await importer();
    const avancement = await banc.session.executerAsync<{ faites: number; total: number } | null>(ATTENDRE_MI_CHEMIN);
    await banc.tuerProprietaire();
    expect(avancement, "import jamais vu en cours").not.toBeNull();

    await banc.redemarrerProprietaire();
    const entre = await lire();
    await importer();
    await banc.session.attendre(contient("Synchronisation : "), 300000);
    const fin = await lire();
    const obtenu = Object.fromEntries(TABLES.map((t) => [t, fin.tables[t]!.map((f) => `${f.id}:${f.etiquette}:${f.version_enregistrement}`).sort()]));
    console.log(
      `import tué à ${avancement!.faites} / ${avancement!.total} ; après redémarrage ${TABLES.map((t) => entre.tables[t]!.length).join(", ")} fiches ; après le second import ${TABLES.map((t) => fin.tables[t]!.length).join(", ")}`,
    );
    expect(obtenu).toEqual(attendu(base, colis));
  });
});
