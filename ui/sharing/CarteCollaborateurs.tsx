// Second card of the team screen: the collaborator form, the current
// invitation, the code check and the accounts.
import { useId, useState, type FormEvent, type ReactNode } from "react";
import { basculerActivationCompte, creerCompteEquipe, type Compte } from "../access/comptes";
import { useShell } from "../socle/ContexteShell";
import { BlocInvitation } from "./BlocInvitation";
import { nouvelleInvitation, verifierCodeInvitation } from "./equipe";
import { baseInvitation } from "./partage";
import { garderChiffres } from "./invite/saisieConnexion";
import { TableauComptes } from "./TableauComptes";
import { usePartage } from "./ContextePartage";

const ROLES = [
  ["gestionnaire", "Gestionnaire (écriture + suppression + audit)"],
  ["operateur", "Opérateur (saisie, sans suppression)"],
  ["lecteur", "Lecteur (consultation seule)"],
] as const;

const ECHEC_BASE = "L'opération a échoué : la base locale n'a pas répondu. Réessayez.";

export function CarteCollaborateurs({ annoncer }: { annoncer: (message: string) => void }) {
  const { compte: auteur, comptes, relireComptes } = useShell();
  const { partage } = usePartage();
  const id = useId();
  const [nomComplet, setNomComplet] = useState("");
  const [identifiant, setIdentifiant] = useState("");
  const [motDePasse, setMotDePasse] = useState("");
  const [pin, setPin] = useState("");
  const [role, setRole] = useState("operateur");
  const [telephone, setTelephone] = useState(partage.telephoneDefaut);
  const [nomWifi, setNomWifi] = useState("Wi-Fi Équipe");
  const [code, setCode] = useState("");
  const [enCours, setEnCours] = useState(false);

  const base = () => baseInvitation(partage.etat);

  async function creer(evenement: FormEvent) {
    evenement.preventDefault();
    if (enCours) return;
    setEnCours(true);
    try {
      const resultat = await creerCompteEquipe(
        { nomComplet, identifiant, motDePasse, pin, role, telephone, baseInvitation: base() },
        auteur,
      );
      if (!resultat.ok) return annoncer(resultat.message);
      partage.ajouterInvitation(resultat.invitation);
      setNomComplet("");
      setIdentifiant("");
      setMotDePasse("");
      setPin("");
      relireComptes();
      void partage.pousser();
      annoncer(resultat.message);
    } catch {
      annoncer(ECHEC_BASE);
    } finally {
      setEnCours(false);
    }
  }

  async function inviter(compte: Compte) {
    try {
      const { invitation, message } = await nouvelleInvitation(compte, base());
      partage.ajouterInvitation(invitation);
      void partage.pousser();
      annoncer(message);
    } catch {
      annoncer(ECHEC_BASE);
    }
  }

  async function basculerActivation(compte: Compte) {
    try {
      const resultat = await basculerActivationCompte(compte, auteur);
      annoncer(resultat.message);
      if (!resultat.ok) return;
      relireComptes();
      await partage.pousser();
      await partage.tirer();
    } catch {
      annoncer(ECHEC_BASE);
    }
  }

  async function verifier(evenement: FormEvent) {
    evenement.preventDefault();
    try {
      const resultat = await verifierCodeInvitation(code, partage.invitations);
      if (resultat.invitations) {
        partage.remplacerInvitations(resultat.invitations);
        setCode("");
      }
      annoncer(resultat.message);
    } catch {
      annoncer(ECHEC_BASE);
    }
  }

  const champ = (suffixe: string, libelle: string, saisie: ReactNode, classe = "") => (
    <label className={`veldor-champ ${classe}`} htmlFor={`${id}-${suffixe}`}>
      <span>{libelle}</span>
      {saisie}
    </label>
  );

  return (
    <section className="veldor-panneau veldor-collaborateurs" aria-labelledby={`${id}-titre`}>
      <h2 id={`${id}-titre`} className="veldor-panneau-titre">
        Créer un collaborateur &amp; générer son invitation (15 min)
      </h2>
      <form className="veldor-collaborateur-formulaire" onSubmit={creer} noValidate aria-busy={enCours}>
        {champ("nom", "Nom complet *", <input id={`${id}-nom`} className="veldor-saisie" value={nomComplet} onChange={(e) => setNomComplet(e.target.value)} />)}
        {champ(
          "identifiant",
          "Identifiant *",
          <input id={`${id}-identifiant`} className="veldor-saisie" autoCapitalize="none" value={identifiant} onChange={(e) => setIdentifiant(e.target.value)} />,
        )}
        {champ(
          "mdp",
          "Mot de passe *",
          <input
            id={`${id}-mdp`}
            className="veldor-saisie"
            type="password"
            autoComplete="new-password"
            placeholder="6 caractères min."
            value={motDePasse}
            onChange={(e) => setMotDePasse(e.target.value)}
          />,
        )}
        {champ(
          "pin",
          "PIN (6 chiffres) *",
          <input
            id={`${id}-pin`}
            className="veldor-saisie veldor-saisie-pin"
            type="password"
            inputMode="numeric"
            maxLength={6}
            autoComplete="new-password"
            value={pin}
            onChange={(e) => setPin(garderChiffres(e.target.value))}
          />,
        )}
        {champ(
          "role",
          "Rôle",
          <select id={`${id}-role`} className="veldor-saisie" value={role} onChange={(e) => setRole(e.target.value)}>
            {ROLES.map(([valeur, libelle]) => (
              <option key={valeur} value={valeur}>
                {libelle}
              </option>
            ))}
          </select>,
          "veldor-champ-large",
        )}
        {champ(
          "whatsapp",
          "N° WhatsApp",
          <input id={`${id}-whatsapp`} className="veldor-saisie" type="tel" inputMode="tel" value={telephone} onChange={(e) => setTelephone(e.target.value)} />,
        )}
        {champ("wifi", "Nom Wi-Fi", <input id={`${id}-wifi`} className="veldor-saisie" value={nomWifi} onChange={(e) => setNomWifi(e.target.value)} />)}
        <button type="submit" className="veldor-action veldor-action-primaire veldor-champ-large" disabled={enCours}>
          Créer collaborateur &amp; invitation 15 min
        </button>
      </form>

      {partage.invitationCourante && (
        <BlocInvitation invitation={partage.invitationCourante} nomWifi={nomWifi} nomProprietaire={auteur.nom_complet} annoncer={annoncer} />
      )}

      <form className="veldor-verification-code" onSubmit={verifier} noValidate>
        <h3>Vérifier un code d'invitation (15 minutes)</h3>
        <div className="veldor-rangee">
          <input
            aria-label="Code d'invitation à vérifier"
            className="veldor-saisie veldor-saisie-pin"
            inputMode="numeric"
            maxLength={6}
            placeholder="Code à 6 chiffres"
            value={code}
            onChange={(e) => setCode(garderChiffres(e.target.value))}
          />
          <button type="submit" className="veldor-action">
            Valider l'invitation
          </button>
        </div>
      </form>

      <TableauComptes comptes={comptes} inviter={(compte) => void inviter(compte)} basculerActivation={(compte) => void basculerActivation(compte)} />
    </section>
  );
}
