// What the store wrote, and when: every committed write transaction moves
// `revisionMagasin`, and each key keeps the revision of its last write, so
// that sharing can push only what moved since its last push.
import type { TransactionEcriture } from "./base";

/** Keys written by one transaction, per store; `true` when the whole store was cleared. */
type Ecrites = Map<string, Set<string> | true>;

let revision = 0;
const derniereEcriture = new Map<string, Map<string, number>>();
const dernierVidage = new Map<string, number>();

/** Moves with every committed write transaction of this page. */
export const revisionMagasin = (): number => revision;

export interface EcrituresDepuis {
  /** Keys written after the given revision (a key deleted since included). */
  cles: string[];
  /** The store was cleared after the given revision: every key may have changed. */
  vide: boolean;
}

export function ecrituresDepuis(magasin: string, depuis: number): EcrituresDepuis {
  const cles = [...(derniereEcriture.get(magasin) ?? [])].filter(([, quand]) => quand > depuis).map(([cle]) => cle);
  return { cles, vide: (dernierVidage.get(magasin) ?? 0) > depuis };
}

function noter(ecrites: Ecrites, magasin: string, cle: IDBValidKey | IDBKeyRange | true): void {
  if (cle === true || cle instanceof IDBKeyRange) {
    ecrites.set(magasin, true);
    return;
  }
  const deja = ecrites.get(magasin);
  if (deja === true) return;
  if (deja) deja.add(String(cle));
  else ecrites.set(magasin, new Set([String(cle)]));
}

type Magasin = ReturnType<TransactionEcriture["objectStore"]>;

function suivreMagasin(magasin: Magasin, nom: string, ecrites: Ecrites): Magasin {
  return new Proxy(magasin, {
    get(cible, membre) {
      if (membre === "put" || membre === "add") {
        return async (...args: Parameters<Magasin["put"]>) => {
          const cle = await cible[membre](...args);
          noter(ecrites, nom, cle);
          return cle;
        };
      }
      if (membre === "delete") {
        return async (cle: IDBValidKey | IDBKeyRange) => {
          await cible.delete(cle);
          noter(ecrites, nom, cle);
        };
      }
      if (membre === "clear") {
        return async () => {
          await cible.clear();
          noter(ecrites, nom, true);
        };
      }
      const valeur: unknown = Reflect.get(cible, membre);
      return typeof valeur === "function" ? valeur.bind(cible) : valeur;
    },
  });
}

/** The transaction as its work sees it: every write it makes is noted in `ecrites`. */
export function suivreTransaction(transaction: TransactionEcriture, ecrites: Ecrites): TransactionEcriture {
  return new Proxy(transaction, {
    get(cible, membre) {
      if (membre === "objectStore") return (nom: string) => suivreMagasin(cible.objectStore(nom), nom, ecrites);
      const valeur: unknown = Reflect.get(cible, membre);
      return typeof valeur === "function" ? valeur.bind(cible) : valeur;
    },
  });
}

export const nouvellesEcritures = (): Ecrites => new Map();

/** Called once the transaction committed. */
export function validerEcritures(ecrites: Ecrites): void {
  if (ecrites.size === 0) return;
  revision += 1;
  for (const [magasin, cles] of ecrites) {
    if (cles === true) {
      dernierVidage.set(magasin, revision);
      continue;
    }
    let parCle = derniereEcriture.get(magasin);
    if (!parCle) derniereEcriture.set(magasin, (parCle = new Map()));
    for (const cle of cles) parCle.set(cle, revision);
  }
}
