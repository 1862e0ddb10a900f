import { dansTransaction, ecrireValeur } from "./base";
import { ajouterAuJournal, type EntreeJournal } from "./journal";

/** Stores the organisation settings and journals the change, together or not at all. */
export function stockerStructure(structure: { nomOrganisme?: string }, utilisateur: string): Promise<EntreeJournal> {
  return dansTransaction(["parametres", "journal"], async (transaction) => {
    await ecrireValeur(transaction, "parametres", "structure", structure);
    return ajouterAuJournal(transaction, utilisateur, "MAJ_PARAMETRES", "structure", structure.nomOrganisme ?? "");
  });
}
