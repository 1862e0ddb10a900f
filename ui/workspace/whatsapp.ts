// Record summaries and invitations leave through WhatsApp's click-to-chat link.
import { estChampMontant, formaterMontant, type DefinitionModule, type ValeursFiche } from "../catalogue";
import { EDITEUR } from "../socle/identite";
import { invoquer, pontPresent } from "../socle/pontNatif";

const ADRESSE_WHATSAPP = "https://wa.me/";

export interface ResultatWhatsApp {
  ok: boolean;
  message: string;
}

/** Click-to-chat link; without a usable number it goes to the support line. */
export function lienWhatsApp(texte: string, numero?: string): string {
  const chiffres = (numero ?? "").replace(/\D/g, "") || EDITEUR.telephoneSupport;
  return `${ADRESSE_WHATSAPP}${chiffres}?text=${encodeURIComponent(texte)}`;
}

async function ouvrirParLHote(lien: string): Promise<boolean> {
  if (!pontPresent()) return false;
  try {
    await invoquer("ouvrir_url_externe", { url: lien });
    return true;
  } catch {
    return false;
  }
}

export async function ouvrirWhatsApp(texte: string, numero?: string): Promise<ResultatWhatsApp> {
  const lien = lienWhatsApp(texte, numero);
  if (!(await ouvrirParLHote(lien))) {
    try {
      window.open(lien, "_blank", "noopener,noreferrer");
    } catch (erreur) {
      return { ok: false, message: `Impossible d'ouvrir WhatsApp : ${erreur instanceof Error ? erreur.message : String(erreur)}` };
    }
  }
  return { ok: true, message: "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp." };
}

/** Bold heading, then one line per filled field in catalogue order. */
export function recapitulatifWhatsApp(
  module: Pick<DefinitionModule, "objetCentral" | "champs">,
  fiche: ValeursFiche,
  nomOrganisme: string,
  devise: string,
): string {
  const lignes = [`*${nomOrganisme} — ${module.objetCentral}*`];
  for (const champ of module.champs) {
    const valeur = fiche[champ.cle];
    if (valeur === undefined || valeur === null || String(valeur).trim() === "") continue;
    const texte = estChampMontant(champ.cle, champ.type) ? formaterMontant(valeur, devise) : String(valeur);
    lignes.push(`- ${champ.libelle} : ${texte}`);
  }
  return lignes.join("\n");
}

/** The record sheet's "WhatsApp": the summary, sent to the support line's chat. */
export async function partagerFicheWhatsApp(
  module: Pick<DefinitionModule, "objetCentral" | "champs">,
  fiche: ValeursFiche,
  nomOrganisme: string,
  devise: string,
): Promise<ResultatWhatsApp> {
  const resultat = await ouvrirWhatsApp(recapitulatifWhatsApp(module, fiche, nomOrganisme, devise));
  return resultat.ok ? { ok: true, message: "WhatsApp ouvert avec le récapitulatif de la fiche." } : resultat;
}
