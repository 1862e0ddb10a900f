export const DUREE_INVITATION_MS = 900000;
export const LIMITE_INVITATIONS = 30;

export type StatutInvitation = "active" | "consommee" | "annulee" | "reservee" | "expiree";

export interface Invitation {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  statut: StatutInvitation;
}

export type VerificationInvitation = { valide: true } | { valide: false; raison: string };

/** Six decimal digits from the secure random source. */
function tirerCode(): string {
  const [tirage = 0] = crypto.getRandomValues(new Uint32Array(1));
  return String(tirage % 1000000).padStart(6, "0");
}

export function lienInvitation(base: string, code: string): string {
  return `${base.replace(/\/+$/, "")}/rejoindre-equipe?invite=${code}`;
}

export function creerInvitation(
  collaborateurId: string,
  identifiant: string,
  nomComplet: string,
  telephone: string,
  base: string,
  maintenant = Date.now(),
): Invitation {
  const code = tirerCode();
  const expireLeMs = maintenant + DUREE_INVITATION_MS;
  return {
    code,
    collaborateur_id: collaborateurId,
    identifiant,
    nom_complet: nomComplet,
    telephone_whatsapp: telephone,
    lien_local: lienInvitation(base, code),
    cree_le: new Date(maintenant).toISOString(),
    expire_le: new Date(expireLeMs).toISOString(),
    expire_le_ms: expireLeMs,
    statut: "active",
  };
}

export function verifierInvitation(
  invitation: Pick<Invitation, "statut" | "expire_le" | "code">,
  code: string,
  maintenant: number,
): VerificationInvitation {
  if (invitation.statut === "annulee") return { valide: false, raison: "Cette invitation a été annulée." };
  if (invitation.statut === "consommee") return { valide: false, raison: "Cette invitation a déjà été utilisée." };
  const expiration = Date.parse(invitation.expire_le);
  // An unreadable expiry time counts as expired, never as valid for ever.
  if (!(maintenant <= expiration)) {
    return {
      valide: false,
      raison: "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.",
    };
  }
  if (code.trim() !== invitation.code) return { valide: false, raison: "Code d'invitation incorrect." };
  return { valide: true };
}

/** "14:35": local time of the expiry, French style. */
function heureLocale(iso: string): string {
  return new Date(iso).toLocaleTimeString("fr-FR", { hour: "2-digit", minute: "2-digit" });
}

export function messageInvitation(
  nomApplication: string,
  invitation: Pick<Invitation, "nom_complet" | "lien_local" | "code" | "expire_le" | "identifiant">,
  nomWifi: string,
  nomProprietaire: string,
): string {
  const reseau = nomWifi === "" ? "le réseau Wi-Fi de l'équipe" : nomWifi;
  return [
    "*VELDOR | Invitation à rejoindre l'équipe*",
    "",
    `Bonjour *${invitation.nom_complet}*,`,
    "",
    `Votre accès collaborateur à *${nomApplication}* est prêt.`,
    "",
    "*1. Rejoignez le Wi-Fi de l'équipe*",
    `Connectez votre appareil à ${reseau}. L'appareil maître doit être allumé et le partage local actif.`,
    "",
    "*2. Ouvrez votre invitation*",
    invitation.lien_local,
    `Code d'invitation : *${invitation.code}*`,
    `Valable jusqu'à *${heureLocale(invitation.expire_le)}*, soit 15 minutes après sa génération.`,
    "",
    "*3. Connectez-vous à votre compte*",
    `Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *${invitation.identifiant}*, votre mot de passe et votre PIN personnel à six chiffres.`,
    "",
    `Si votre invitation a expiré, demandez-en une nouvelle à ${nomProprietaire}.`,
  ].join("\n");
}
