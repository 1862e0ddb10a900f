// Page entry for the delta test in real Chromium: the owner's store, pull
// cycle and pushes as the application runs them, the bridge wired by the test
// to a real LAN server process.
import { dansTransaction } from "../../../../ui/store/base";
import { enregistrerFiche, supprimerFiches } from "../../../../ui/store/fiches";
import { structureParDefaut } from "../../../../ui/socle/structure";
import { demarrerServeurWifi, majSnapshotWifi } from "../../../../ui/sharing/commandesHote";
import { creerCycleTirage } from "../../../../ui/sharing/cycleTirage";
import { creerPousseur } from "../../../../ui/sharing/poussee";
import { construireSnapshot } from "../../../../ui/sharing/snapshot";

const sources = { structure: () => structureParDefaut, invitations: () => [] };
const pousseur = creerPousseur(sources);
const cycle = creerCycleTirage(
  {
    ...sources,
    surInvitations: () => undefined,
    surComptesModifies: () => undefined,
    surMutationsAppliquees: () => undefined,
    surEtat: () => undefined,
  },
  pousseur,
);

const essai = {
  compte: (compte: Record<string, unknown>) =>
    dansTransaction(["comptes"], async (transaction) => void (await transaction.objectStore("comptes").put(compte))),
  ecrire: (table: string, fiche: Record<string, unknown>, formation = false) =>
    enregistrerFiche(table, fiche, "proprietaire", formation),
  supprimer: (table: string, ids: string[]) => supprimerFiches(table, ids, "proprietaire"),
  demarrer: async () => (await demarrerServeurWifi(await construireSnapshot(structureParDefaut, []), 0)).url_base,
  /** One pull cycle: the guests' changes written, then what changed pushed. */
  cycle,
  /** A push without a pull: the guests' changes stay in the host's queue. */
  pousser: () => pousseur.pousser(),
  /** The whole store pushed, as a first push would. */
  complet: async () => majSnapshotWifi(await construireSnapshot(structureParDefaut, [])),
};

Object.assign(window, { essai });
