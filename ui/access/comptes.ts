import { dansTransaction, ecrireValeur, ouvrirBase } from "../store/base";
import { ajouterAuJournal } from "../store/journal";
import type { StructureStockee } from "../store/parametres";
import { genererSelHex, hacherSecret } from "./hachage";
import { creerInvitation, type Invitation } from "./invitations";
import { droitsDuRole, type Role } from "./roles";
import { ajouterInvitationDans } from "./stockageInvitations";
import { ecrireSessionUid } from "./verrouillage";

export interface Compte {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: string;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex?: string;
  actif: boolean;
  premier_acces?: boolean;
  telephone_whatsapp?: string;
  cree_le: string;
}

export interface DemandeCompteEquipe {
  nomComplet: string;
  identifiant: string;
  motDePasse: string;
  pin: string;
  role: string;
  telephone: string;
  /** Base address of the invitation link. */
  baseInvitation: string;
}

export type ResultatCompte<T extends object = object> =
  | ({ ok: true; message: string; compte: Compte } & T)
  | { ok: false; message: string };

const ROLES_EQUIPE: readonly Role[] = ["gestionnaire", "operateur", "lecteur"];
const estPin = (pin: string): boolean => /^[0-9]{6}$/.test(pin);

export async function lireComptes(): Promise<Compte[]> {
  const base = await ouvrirBase();
  return (await base.getAll("comptes")) as Compte[];
}

function identifiantPris(comptes: readonly Compte[], identifiant: string): boolean {
  return comptes.some((compte) => String(compte.identifiant).trim().toLowerCase() === identifiant);
}

/**
 * First account of the installation, with the organisation settings and the
 * first journal entry, all in one transaction. Refused once any account
 * exists, so a second submit cannot make a second owner.
 */
export async function creerCompteProprietaire(
  identifiant: string,
  pin: string,
  structure: StructureStockee,
): Promise<ResultatCompte> {
  const saisi = identifiant.trim();
  if (saisi === "") return { ok: false, message: "L'identifiant Propriétaire est obligatoire." };
  if (!estPin(pin)) return { ok: false, message: "Le code PIN doit comporter exactement 6 chiffres." };
  const sel = genererSelHex();
  const compte: Compte = {
    id: crypto.randomUUID(),
    identifiant: saisi,
    nom_affiche: saisi,
    nom_complet: structure.signataireNom?.trim() || saisi,
    role: "proprietaire",
    sel_hex: sel,
    pin_hash_hex: await hacherSecret(pin, sel),
    actif: true,
    cree_le: new Date().toISOString(),
  };
  const cree = await dansTransaction(["comptes", "parametres", "journal"], async (transaction) => {
    const comptes = transaction.objectStore("comptes");
    if ((await comptes.count()) > 0) return false;
    await comptes.add(compte);
    await ecrireValeur(transaction, "parametres", "structure", structure);
    await ajouterAuJournal(transaction, saisi, "INITIALISATION", "appareil_maitre", structure.nomOrganisme ?? "");
    return true;
  });
  if (!cree) return { ok: false, message: "Un compte Propriétaire existe déjà sur cet appareil." };
  ecrireSessionUid(compte.id);
  return { ok: true, message: "Compte Propriétaire créé.", compte };
}

/**
 * A collaborator's account with its first invitation. `auteur` is the
 * signed-in account: only a role that may manage the team gets through.
 */
export async function creerCompteEquipe(
  demande: DemandeCompteEquipe,
  auteur: Pick<Compte, "identifiant" | "role">,
): Promise<ResultatCompte<{ invitation: Invitation }>> {
  if (!droitsDuRole(auteur.role).peutGererEquipe) {
    return { ok: false, message: "Votre rôle ne permet pas de gérer les comptes de l'équipe." };
  }
  const nomComplet = demande.nomComplet.trim();
  const identifiant = demande.identifiant.trim().toLowerCase();
  if (nomComplet === "" || identifiant === "" || [...demande.motDePasse].length < 6 || !estPin(demande.pin)) {
    return {
      ok: false,
      message:
        "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.",
    };
  }
  const role = ROLES_EQUIPE.find((permis) => permis === demande.role);
  if (!role) return { ok: false, message: "Choisissez le rôle : gestionnaire, opérateur ou lecteur." };
  const dejaPris = { ok: false, message: "Cet identifiant existe déjà sur cet appareil." } as const;
  // Checked before the two slow derivations, and again where the account is added.
  if (identifiantPris(await lireComptes(), identifiant)) return dejaPris;

  const sel = genererSelHex();
  const [pinHash, motDePasseHash] = await Promise.all([
    hacherSecret(demande.pin, sel),
    hacherSecret(demande.motDePasse, sel),
  ]);
  const telephone = demande.telephone.trim();
  const compte: Compte = {
    id: crypto.randomUUID(),
    identifiant,
    nom_affiche: identifiant,
    nom_complet: nomComplet,
    role,
    sel_hex: sel,
    pin_hash_hex: pinHash,
    mot_de_passe_hash_hex: motDePasseHash,
    actif: true,
    premier_acces: true,
    telephone_whatsapp: telephone,
    cree_le: new Date().toISOString(),
  };
  const invitation = creerInvitation(compte.id, identifiant, nomComplet, telephone, demande.baseInvitation);
  const cree = await dansTransaction(["comptes", "meta", "journal"], async (transaction) => {
    const comptes = transaction.objectStore("comptes");
    if (identifiantPris((await comptes.getAll()) as Compte[], identifiant)) return false;
    await comptes.add(compte);
    await ajouterInvitationDans(transaction, invitation);
    await ajouterAuJournal(transaction, auteur.identifiant, "AJOUT_COLLABORATEUR", identifiant, role);
    return true;
  });
  if (!cree) return dejaPris;
  return {
    ok: true,
    message: `Collaborateur créé (premier accès protégé). Invitation ${invitation.code} valable 15 minutes prête.`,
    compte,
    invitation,
  };
}

/**
 * Revokes an active team account or reactivates a revoked one. The owner's
 * account is never changed.
 */
export async function basculerActivationCompte(
  compte: Compte,
  auteur: Pick<Compte, "identifiant" | "role">,
): Promise<ResultatCompte> {
  if (!droitsDuRole(auteur.role).peutGererEquipe) {
    return { ok: false, message: "Votre rôle ne permet pas de gérer les comptes de l'équipe." };
  }
  if (compte.role === "proprietaire") return { ok: false, message: "Le compte Propriétaire ne peut pas être révoqué." };
  const modifie = await dansTransaction(["comptes", "journal"], async (transaction) => {
    const stocke = (await transaction.objectStore("comptes").get(compte.id)) as Compte | undefined;
    if (!stocke || stocke.role === "proprietaire") return null;
    const nouveau: Compte = { ...stocke, actif: stocke.actif !== true };
    await transaction.objectStore("comptes").put(nouveau);
    const action = nouveau.actif ? "REACTIVATION_COLLAB" : "REVOCATION_COLLAB";
    await ajouterAuJournal(transaction, auteur.identifiant, action, nouveau.identifiant, nouveau.role);
    return nouveau;
  });
  if (!modifie) return { ok: false, message: "Compte introuvable sur cet appareil." };
  return {
    ok: true,
    compte: modifie,
    message: modifie.actif ? `Compte ${modifie.identifiant} réactivé.` : `Accès de ${modifie.identifiant} révoqué immédiatement.`,
  };
}
