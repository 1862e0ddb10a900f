// Writing many records without freezing the page: a batch of requests, then
// wait for its last answer before the next one. Each answer arrives as its
// own task, so the page draws and handles input between batches, and the
// transaction stays alive since a request is always pending.
import type { Fiche } from "../catalogue";
import type { TransactionEcriture } from "./base";

/** Records done and records in all, after each batch. */
export type Progression = (faites: number, total: number) => void;

export const TAILLE_LOT = 100;

export interface Avancement {
  faites: number;
  total: number;
  progression?: Progression;
}

/** Puts `fiches` into `table` inside `transaction`, batch after batch, counting them into `avancement`. */
export async function ecrireParLots(
  transaction: TransactionEcriture,
  table: string,
  fiches: readonly Fiche[],
  avancement: Avancement,
): Promise<void> {
  const magasin = transaction.objectStore(table);
  for (let debut = 0; debut < fiches.length; debut += TAILLE_LOT) {
    const lot = fiches.slice(debut, debut + TAILLE_LOT);
    await Promise.all(lot.map((fiche) => magasin.put(fiche)));
    avancement.faites += lot.length;
    avancement.progression?.(avancement.faites, avancement.total);
  }
}

/** Lets the page draw and answer input; faster than a timer, which the engine slows down when nested. */
export function cederLaMain(): Promise<void> {
  return new Promise((suite) => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => {
      canal.port1.close();
      suite();
    };
    canal.port2.postMessage(null);
  });
}
