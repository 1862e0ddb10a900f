// Whether the page runs in a guest's browser, served by the owner's LAN
// server, rather than in the owner's window.
import { pontPresent } from "../../socle/pontNatif";

export interface DetectionInvite {
  estSecondaire: boolean;
  /** The trimmed `invite` query parameter, empty when absent. */
  inviteParam: string;
  app_nom?: string;
  app_version?: string;
  structure_nom?: string;
  revision?: number;
}

/** What detection reads of the page; the browser's by default, replaced in tests. */
export interface SignesPage {
  adresse: string;
  metaHote: boolean;
  pontPresent: boolean;
  lire: (chemin: string, options: RequestInit) => Promise<Response>;
}

function signesDuNavigateur(): SignesPage {
  return {
    adresse: globalThis.location?.href ?? "",
    metaHote: globalThis.document?.querySelector('meta[name="veldor-wifi-host"]') != null,
    pontPresent: pontPresent(),
    lire: (chemin, options) => globalThis.fetch(chemin, options),
  };
}

function lireAdresse(adresse: string): { inviteParam: string; cheminRejoindre: boolean } {
  try {
    const url = new URL(adresse);
    return {
      inviteParam: (url.searchParams.get("invite") ?? "").trim(),
      cheminRejoindre: url.pathname.includes("/rejoindre-equipe"),
    };
  } catch {
    return { inviteParam: "", cheminRejoindre: false };
  }
}

const texteOuAbsent = (valeur: unknown): string | undefined => (typeof valeur === "string" ? valeur : undefined);

export async function detecterModeInvite(signes: SignesPage = signesDuNavigateur()): Promise<DetectionInvite> {
  const { inviteParam, cheminRejoindre } = lireAdresse(signes.adresse);
  const ditRejoindre = cheminRejoindre || inviteParam !== "";
  const proprietaire: DetectionInvite = { estSecondaire: false, inviteParam };
  const selonInvitation: DetectionInvite = { estSecondaire: ditRejoindre, inviteParam };

  if (signes.pontPresent && !ditRejoindre) return proprietaire;
  if (!ditRejoindre && !signes.metaHote) return proprietaire;

  let reponse: Response;
  try {
    reponse = await signes.lire("/api/wifi/info", { headers: { Accept: "application/json" }, cache: "no-store" });
  } catch {
    return selonInvitation;
  }
  if (!reponse.ok) return selonInvitation;
  if (!(reponse.headers.get("Content-Type") ?? "").includes("application/json")) return proprietaire;
  let info: unknown;
  try {
    info = await reponse.json();
  } catch {
    return selonInvitation;
  }
  if (typeof info !== "object" || info === null || (info as { mode_principal?: unknown }).mode_principal !== true) {
    return selonInvitation;
  }
  const champs = info as Record<string, unknown>;
  return {
    estSecondaire: true,
    inviteParam,
    app_nom: texteOuAbsent(champs.app_nom),
    app_version: texteOuAbsent(champs.app_version),
    structure_nom: texteOuAbsent(champs.structure_nom),
    revision: typeof champs.revision === "number" ? champs.revision : undefined,
  };
}
