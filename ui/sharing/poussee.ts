// What to push to the host, and when. Nothing when nothing the snapshot
// carries was written since the last push; else, once the host holds a copy
// of ours, only the records written since and the lists that changed. The
// whole snapshot goes first, and whenever the host's copy is not the one we
// pushed last or too much changed at once (a restore, a large import).
import type { Invitation } from "../access/invitations";
import { ouvrirBase, tablesModules } from "../store/base";
import { ecrituresDepuis, revisionMagasin } from "../store/ecritures";
import { MAGASIN_PIECES_JOINTES } from "../store/piecesJointes";
import type { Structure } from "../socle/structure";
import { majDeltaWifi, majSnapshotWifi, type ResultatPoussee } from "./commandesHote";
import { lireListes, MEMBRES_LISTES, texteSnapshot, type ListesSnapshot } from "./snapshot";
import { lireTablesParTranches, partagee } from "./tranches";

export interface SourcesPoussee {
  structure: () => Structure;
  invitations: () => Invitation[];
}

/** Keys of `meta` and `parametres` that the snapshot carries. */
const CLES_PARTAGEES: Readonly<Record<string, readonly string[]>> = {
  meta: ["invitations_equipe", "tombstones_sync"],
  parametres: ["structure"],
};

/** Beyond this many records written since the last push, the whole snapshot costs less than reading each. */
const FICHES_DELTA_MAX = 1000;

/** Whether a store write the snapshot carries happened after `depuis`. */
function changeDepuis(depuis: number): boolean {
  for (const magasin of [...tablesModules, "comptes", MAGASIN_PIECES_JOINTES]) {
    const { cles, vide } = ecrituresDepuis(magasin, depuis);
    if (vide || cles.length > 0) return true;
  }
  return Object.entries(CLES_PARTAGEES).some(([magasin, partagees]) => {
    const { cles, vide } = ecrituresDepuis(magasin, depuis);
    return vide || cles.some((cle) => partagees.includes(cle));
  });
}

interface ChangementsTable {
  fiches: unknown[];
  supprimees: string[];
}

/** Per table, the ids written after `depuis`; null when a table was cleared or too many were written. */
function clesEcrites(depuis: number): Map<string, string[]> | null {
  const parTable = new Map<string, string[]>();
  let total = 0;
  for (const table of tablesModules) {
    const { cles, vide } = ecrituresDepuis(table, depuis);
    if (vide) return null;
    total += cles.length;
    if (cles.length > 0) parTable.set(table, cles);
  }
  return total > FICHES_DELTA_MAX ? null : parTable;
}

/** Each id as the store holds it now: a record, or a deletion (gone, or a training record). */
async function lireChangements(parTable: Map<string, string[]>): Promise<Record<string, ChangementsTable>> {
  if (parTable.size === 0) return {};
  const base = await ouvrirBase();
  const transaction = base.transaction([...parTable.keys()], "readonly");
  const lues = await Promise.all(
    [...parTable].map(async ([table, ids]) => {
      const magasin = transaction.objectStore(table);
      const fiches = await Promise.all(ids.map((id) => magasin.get(id)));
      const changements: ChangementsTable = { fiches: [], supprimees: [] };
      fiches.forEach((fiche, rang) => {
        if (fiche !== undefined && partagee(fiche)) changements.fiches.push(fiche);
        else changements.supprimees.push(ids[rang]!);
      });
      return [table, changements] as const;
    }),
  );
  return Object.fromEntries(lues);
}

const textesListes = (listes: ListesSnapshot): Record<string, string> =>
  Object.fromEntries(MEMBRES_LISTES.map((membre) => [membre, JSON.stringify(listes[membre])]));

export interface Pousseur {
  /** Pushes when something changed since the last push; answers whether it pushed. */
  pousser: () => Promise<boolean>;
  /** The host's copy was replaced by other means (a start): the next push is whole. */
  oublier: () => void;
}

interface DernierePoussee {
  /** The store's revision read before that push's reading began. */
  revision: number;
  copiesShell: string;
  /** The host's revision it gave, naming the copy left there; none when it failed. */
  copie?: number;
  listes: Record<string, string>;
}

/** The shell's copies, compared as text: small, and rebuilt by some renders. */
const copiesDuShell = (sources: SourcesPoussee): string => JSON.stringify([sources.structure(), sources.invitations()]);

export function creerPousseur(sources: SourcesPoussee): Pousseur {
  let derniere: DernierePoussee | null = null;
  // One push at a time: a later one must not overtake an earlier one.
  let file: Promise<unknown> = Promise.resolve();

  async function pousserDelta(precedente: DernierePoussee & { copie: number }, listes: ListesSnapshot): Promise<ResultatPoussee | null> {
    const parTable = clesEcrites(precedente.revision);
    if (!parTable) return null;
    const textes = textesListes(listes);
    const delta: Record<string, unknown> = { base: precedente.copie, tables: await lireChangements(parTable) };
    for (const membre of MEMBRES_LISTES) if (textes[membre] !== precedente.listes[membre]) delta[membre] = listes[membre];
    // A host that cannot take it (or answers nothing readable) gets the whole snapshot instead.
    const resultat = await majDeltaWifi(JSON.stringify(delta)).catch(() => null);
    return resultat?.ok ? resultat : null;
  }

  async function pousserSiChange(): Promise<boolean> {
    const copiesShell = copiesDuShell(sources);
    if (derniere !== null && derniere.copiesShell === copiesShell && !changeDepuis(derniere.revision)) return false;
    // Taken before reading: a write made while the store is read goes with the next push.
    const revision = revisionMagasin();
    const listes = await lireListes(sources.structure(), sources.invitations());
    const precedente = derniere;
    let resultat = precedente?.copie === undefined ? null : await pousserDelta({ ...precedente, copie: precedente.copie }, listes);
    resultat ??= await majSnapshotWifi(texteSnapshot(listes, await lireTablesParTranches()));
    derniere = { revision, copiesShell, copie: resultat.ok ? resultat.revision : undefined, listes: textesListes(listes) };
    return true;
  }

  return {
    pousser() {
      const poussee = file.then(pousserSiChange, pousserSiChange);
      file = poussee.catch(() => undefined);
      return poussee;
    },
    oublier() {
      derniere = null;
    },
  };
}
