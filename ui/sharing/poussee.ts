// When to push the snapshot: only when something it carries was written
// since the last push, or the shell's own copies of the settings or the
// invitations (used when the store holds none) changed.
import type { Invitation } from "../access/invitations";
import { tablesModules } from "../store/base";
import { ecrituresDepuis, revisionMagasin } from "../store/ecritures";
import type { Structure } from "../socle/structure";
import { majSnapshotWifi } from "./commandesHote";
import { construireSnapshot } from "./snapshot";

export interface SourcesPoussee {
  structure: () => Structure;
  invitations: () => Invitation[];
}

/** Keys of `meta` and `parametres` that the snapshot carries. */
const CLES_PARTAGEES: Readonly<Record<string, readonly string[]>> = {
  meta: ["invitations_equipe", "tombstones_sync"],
  parametres: ["structure"],
};

/** Whether a store write the snapshot carries happened after `depuis`. */
export function changeDepuis(depuis: number): boolean {
  for (const magasin of [...tablesModules, "comptes"]) {
    const { cles, vide } = ecrituresDepuis(magasin, depuis);
    if (vide || cles.length > 0) return true;
  }
  return Object.entries(CLES_PARTAGEES).some(([magasin, partagees]) => {
    const { cles, vide } = ecrituresDepuis(magasin, depuis);
    return vide || cles.some((cle) => partagees.includes(cle));
  });
}

export interface Pousseur {
  /** Pushes when something changed since the last push; answers whether it pushed. */
  pousser: () => Promise<boolean>;
  /** The host's copy was replaced by other means (a start): the next push is whole. */
  oublier: () => void;
}

/** The shell's copies, compared as text: small, and rebuilt by some renders. */
const copiesDuShell = (sources: SourcesPoussee): string => JSON.stringify([sources.structure(), sources.invitations()]);

export function creerPousseur(sources: SourcesPoussee): Pousseur {
  let dernier: { revision: number; copies: string } | null = null;
  // One push at a time: a later one must not overtake an earlier one.
  let file: Promise<unknown> = Promise.resolve();

  async function pousserSiChange(): Promise<boolean> {
    const copies = copiesDuShell(sources);
    if (dernier !== null && dernier.copies === copies && !changeDepuis(dernier.revision)) return false;
    // Taken before reading: a write made while the snapshot is read goes with the next push.
    const prise = { revision: revisionMagasin(), copies };
    await majSnapshotWifi(await construireSnapshot(sources.structure(), sources.invitations()));
    dernier = prise;
    return true;
  }

  return {
    pousser() {
      const poussee = file.then(pousserSiChange, pousserSiChange);
      file = poussee.catch(() => undefined);
      return poussee;
    },
    oublier() {
      dernier = null;
    },
  };
}
