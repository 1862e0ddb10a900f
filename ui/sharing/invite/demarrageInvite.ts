// A guest page's start-up: a token kept by this tab is tried once; a refusal
// or an unreachable server removes it and the connect screen says why.
import type { Compte } from "../../access/comptes";
import { fusionnerStructure, type Structure } from "../../socle/structure";
import { lireSnapshotInvite } from "./apiInvite";
import { tablesAvecFile, tablesVides } from "./sessionInvite";
import { ecrireJetonInvite, lireFileHorsLigne, lireJetonInvite } from "./stockageInvite";
import type { DemarrageInvite } from "./useInvite";

export async function demarrerInvite(): Promise<DemarrageInvite & { compte: Compte | null; structure: Structure }> {
  const sansSession = (messageInitial: string) => ({
    jeton: null,
    compte: null,
    structure: fusionnerStructure(undefined),
    tables: tablesVides(),
    messageInitial,
  });
  const jeton = lireJetonInvite();
  if (!jeton) return sansSession("");
  const reponse = await lireSnapshotInvite(jeton);
  if (!reponse.ok || !reponse.compte) {
    ecrireJetonInvite(null);
    return sansSession(reponse.erreur ?? "");
  }
  return {
    jeton,
    compte: reponse.compte,
    structure: fusionnerStructure(reponse.structure),
    tables: tablesAvecFile(reponse.tables, lireFileHorsLigne()),
    messageInitial: "",
  };
}
