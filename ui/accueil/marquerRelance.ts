// Marking a record followed-up today: the day goes into the record itself
// (`CHAMP_RELANCE`), which also restarts its waiting time, and the owner's
// journal gets a "RELANCE" entry in the same transaction as the write.
import { CHAMP_RELANCE, dateDuJourFr } from "../catalogue";
import type { DemandeMutationInvite, ResultatMutationInvite } from "../socle/entreesEcrans";
import { ajouterAuJournal } from "../store/journal";
import { ecrireFicheModule, type Mutation, type ResultatEcriture } from "../workspace/ecritureFiche";
import type { Relance } from "./relances";

export const ACTION_RELANCE = "RELANCE";

/** On a guest device, the change goes to the master device like any other edit. */
export type EnvoiInvite = (demande: DemandeMutationInvite) => Promise<ResultatMutationInvite>;

export async function marquerRelancee(
  relance: Pick<Relance, "table" | "ficheId" | "joursAttente" | "fiche">,
  utilisateur: string,
  envoyer?: EnvoiInvite,
  aujourdhui: Date = new Date(),
): Promise<ResultatEcriture> {
  const jour = { [CHAMP_RELANCE.cle]: dateDuJourFr(aujourdhui) };
  // The store lays the day over the record it holds; a guest sends the whole record, as any edit does.
  const { op_uuid: _ancienne, ...valeurs } = relance.fiche;
  return ecrireFicheModule(
    {
      table: relance.table,
      utilisateur,
      modeFormation: false,
      onMutationExterne: envoyer && ((mutation: Mutation) => envoyer(mutation as DemandeMutationInvite)),
      etapeCommune: (transaction) =>
        ajouterAuJournal(transaction, utilisateur, ACTION_RELANCE, `${relance.table}:${relance.ficheId}`, `attente=${relance.joursAttente}j`).then(
          () => undefined,
        ),
    },
    envoyer ? { ...valeurs, ...jour } : { id: relance.ficheId, ...jour },
    Number(relance.fiche.version_enregistrement) || undefined,
  );
}
