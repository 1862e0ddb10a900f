// Sign-in attempts the host holds back (wrong PINs, codes or passwords),
// read from its status, and the owner's lift of one of them.
import { invoquer } from "../socle/pontNatif";
import { hoteNatifPresent } from "./commandesHote";

export interface BlocageWifi {
  type: "identifiant" | "adresse";
  cle: string;
  echecs: number;
  jusqu_a_ms: number;
}

const lireJson = (reponse: unknown): unknown => (typeof reponse === "string" ? JSON.parse(reponse) : reponse);

/** Only well-formed entries: the screen never shows half a block. */
export function lireBlocages(reponse: unknown): BlocageWifi[] {
  const etat = lireJson(reponse) as { blocages?: unknown } | null;
  const liste = typeof etat === "object" && etat !== null && Array.isArray(etat.blocages) ? etat.blocages : [];
  return liste.filter(
    (b): b is BlocageWifi =>
      typeof b === "object" &&
      b !== null &&
      (b.type === "identifiant" || b.type === "adresse") &&
      typeof b.cle === "string" &&
      typeof b.echecs === "number" &&
      typeof b.jusqu_a_ms === "number",
  );
}

export async function blocagesWifi(): Promise<BlocageWifi[]> {
  if (!hoteNatifPresent()) return [];
  return lireBlocages(await invoquer("etat_serveur_wifi"));
}

/** True when the host held that identifier or address. */
export async function leverBlocageWifi(cle: string): Promise<boolean> {
  if (!hoteNatifPresent()) return false;
  const reponse = lireJson(await invoquer("lever_blocage_wifi", { cle })) as { leve?: unknown } | null;
  return typeof reponse === "object" && reponse !== null && reponse.leve === true;
}

/** The owner's words for one block. */
export function libelleBlocage(blocage: BlocageWifi): string {
  return blocage.type === "identifiant" ? `Identifiant « ${blocage.cle} »` : `Adresse ${blocage.cle}`;
}
