import { dansTransaction, ecrireValeur } from "./base";
import { ajouterAuJournal, type EntreeJournal } from "./journal";

/** The organisation settings as stored: the name is journalled, the rest is kept whole. */
export interface StructureStockee {
  nomOrganisme?: string;
  signataireNom?: string;
  [champ: string]: unknown;
}

/** Stores the organisation settings and journals the change, together or not at all. */
export function stockerStructure(structure: StructureStockee, utilisateur: string): Promise<EntreeJournal> {
  return dansTransaction(["parametres", "journal"], async (transaction) => {
    await ecrireValeur(transaction, "parametres", "structure", structure);
    return ajouterAuJournal(transaction, utilisateur, "MAJ_PARAMETRES", "structure", structure.nomOrganisme ?? "");
  });
}
