// The owner's store read through the window, compared with what the LAN
// server accepted: every accepted change present exactly once, no refused
// change present, versions increasing.
import type { Session } from "../webdriver";
import { TABLE_CHARGE, type Registre } from "./inviteSimule";

export interface MagasinLu {
  fiches: { id: string; op: string; version: number; formation: string }[];
  /** CREATION / MODIFICATION entries per "{table}:{id}". */
  ecrituresJournal: Record<string, number>;
  /** SUPPRESSION_GROUPEE entries written for guests. */
  suppressionsJournal: number;
  tombstones: string[];
  lotEnAttente: boolean;
}

/** Reads the records of the load table, the journal and the markers in one go. */
export function lireMagasin(session: Session, auteurs: string[]): Promise<MagasinLu> {
  return session.executerAsync<MagasinLu>(
    `const [table, auteurs, fin] = arguments;
     const demande = indexedDB.open("veldor_com_veldor_orvanel");
     const tout = (t, magasin) => new Promise((ok, ko) => { const r = t.objectStore(magasin).getAll(); r.onsuccess = () => ok(r.result); r.onerror = () => ko(r.error); });
     const cle = (t, valeur) => new Promise((ok, ko) => { const r = t.objectStore("meta").get(valeur); r.onsuccess = () => ok(r.result?.valeur); r.onerror = () => ko(r.error); });
     demande.onerror = () => fin({ erreur: String(demande.error) });
     demande.onsuccess = async () => {
       const base = demande.result;
       const t = base.transaction([table, "journal", "meta"], "readonly");
       const [fiches, journal, tombstones, lot] = await Promise.all([tout(t, table), tout(t, "journal"), cle(t, "tombstones_sync"), cle(t, "lot_wifi_en_attente")]);
       base.close();
       const ecrituresJournal = {};
       let suppressionsJournal = 0;
       for (const entree of journal) {
         if (!auteurs.includes(entree.utilisateur)) continue;
         if (entree.action === "CREATION" || entree.action === "MODIFICATION") ecrituresJournal[entree.cible] = (ecrituresJournal[entree.cible] ?? 0) + 1;
         if (entree.action === "SUPPRESSION_GROUPEE") suppressionsJournal += 1;
       }
       fin({
         fiches: fiches.map((f) => ({ id: f.id, op: f.op_uuid, version: f.version_enregistrement, formation: f.formation_visee })),
         ecrituresJournal,
         suppressionsJournal,
         tombstones: (tombstones ?? []).filter((m) => m.table === table).map((m) => m.id),
         lotEnAttente: lot != null,
       });
     };`,
    TABLE_CHARGE,
    auteurs,
  );
}

export interface Bilan {
  acceptees: number;
  presentes: number;
  doublees: number;
  manquantes: number;
  refuseesPresentes: number;
  versionsNonCroissantes: number;
  refusees: number;
  rejeux: number;
  anomalies: string[];
  details: string[];
}

/**
 * An accepted upsert is present when its record carries the last accepted
 * op_uuid and version and the journal holds one write per accepted upsert;
 * an accepted delete when the record is gone with its marker and one journal
 * entry per accepted delete exists.
 */
export function comparer(registre: Registre, magasin: MagasinLu): Bilan {
  const fiches = new Map(magasin.fiches.map((f) => [f.id, f]));
  const tombstones = new Set(magasin.tombstones);
  const bilan: Bilan = {
    acceptees: 0,
    presentes: 0,
    doublees: 0,
    manquantes: 0,
    refuseesPresentes: 0,
    versionsNonCroissantes: 0,
    refusees: registre.refusees.size,
    rejeux: registre.rejeux,
    anomalies: [...registre.anomalies],
    details: [],
  };
  const ids = new Set([...registre.ecritures.keys(), ...registre.suppressions.keys()]);
  for (const id of ids) {
    const ecritures = registre.ecritures.get(id) ?? [];
    const supprimee = registre.suppressions.has(id);
    const journal = magasin.ecrituresJournal[`${TABLE_CHARGE}:${id}`] ?? 0;
    bilan.acceptees += ecritures.length;
    for (const [rang, ecriture] of ecritures.entries()) {
      if (ecriture.version !== rang + 1) bilan.versionsNonCroissantes += 1;
    }
    bilan.presentes += Math.min(journal, ecritures.length);
    bilan.manquantes += Math.max(0, ecritures.length - journal);
    bilan.doublees += Math.max(0, journal - ecritures.length);
    const fiche = fiches.get(id);
    const derniere = ecritures.at(-1);
    if (supprimee) {
      bilan.acceptees += 1;
      if (fiche || !tombstones.has(id)) {
        bilan.manquantes += 1;
        bilan.details.push(`suppression de ${id} absente`);
      } else bilan.presentes += 1;
    } else if (derniere && (!fiche || fiche.op !== derniere.op || fiche.version !== derniere.version)) {
      bilan.details.push(`${id} : attendu ${derniere.op} v${derniere.version}, lu ${fiche ? `${fiche.op} v${fiche.version}` : "rien"}`);
      if (fiche && fiche.version > derniere.version) bilan.doublees += 1;
      else bilan.manquantes += 1;
    }
  }
  const suppressions = registre.suppressions.size;
  bilan.doublees += Math.max(0, magasin.suppressionsJournal - suppressions);
  if (magasin.suppressionsJournal < suppressions) bilan.details.push(`${suppressions - magasin.suppressionsJournal} suppression(s) sans entrée de journal`);
  for (const fiche of magasin.fiches) {
    if (registre.refusees.has(fiche.op) || [...registre.refusees].some((op) => fiche.formation === `op ${op}`)) bilan.refuseesPresentes += 1;
  }
  return bilan;
}

export const bilanSain = (bilan: Bilan): boolean =>
  bilan.doublees === 0 &&
  bilan.manquantes === 0 &&
  bilan.refuseesPresentes === 0 &&
  bilan.versionsNonCroissantes === 0 &&
  bilan.anomalies.length === 0 &&
  bilan.presentes === bilan.acceptees;

/** Waits until the owner's store stops changing (every pulled batch applied), then compares. */
export async function attendreEtComparer(session: Session, registre: Registre, auteurs: string[], delaiMs = 180000): Promise<{ bilan: Bilan; magasin: MagasinLu }> {
  const fin = Date.now() + delaiMs;
  let precedent = "";
  let stableDepuis = Date.now();
  for (;;) {
    const magasin = await lireMagasin(session, auteurs);
    const bilan = comparer(registre, magasin);
    if (bilanSain(bilan)) return { bilan, magasin };
    const empreinte = JSON.stringify([bilan.presentes, bilan.doublees, magasin.fiches.length, magasin.suppressionsJournal]);
    if (empreinte !== precedent) {
      precedent = empreinte;
      stableDepuis = Date.now();
    }
    // Nothing more arrives for 20 s (several pull cycles), or the limit: that is the verdict.
    if (Date.now() - stableDepuis > 20000 || Date.now() > fin) return { bilan, magasin };
    await new Promise((ok) => setTimeout(ok, 1000));
  }
}

/** The journal screen's own check of the SHA-256 chain: its verdict line. */
export async function verifierChaine(session: Session): Promise<string> {
  await session.cliquer(await session.bouton("Audit"));
  // The journal screen's code is loaded when first shown.
  await session.attendre(`return [...document.querySelectorAll("button")].some((b) => b.textContent.includes("Vérifier l'intégrité SHA-256"))`, 60000);
  await session.cliquer(await session.bouton("Vérifier l'intégrité SHA-256"));
  const verdict = `/(Chaîne SHA-256 intacte|Anomalie détectée)[^\\n]*/.exec(document.body.innerText)?.[0] ?? ""`;
  await session.attendre(`return (${verdict}) !== ""`, 120000);
  return session.executer<string>(`return ${verdict}`);
}
