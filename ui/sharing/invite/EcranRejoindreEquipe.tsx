// The guest connect screen: join with an invitation code, then sign in
// (personalising the secrets at the first access), or sign in directly.
import { useId, useRef, useState, type FormEvent, type KeyboardEvent } from "react";
import { useFocusTitreVue } from "../../accessibilite/focus";
import { ongletVise } from "../../accessibilite/onglets";
import type { EntreesEcranRejoindreEquipe } from "../../socle/entreesEcrans";
import { LogoApplication, LogoEditeur } from "../../socle/Logos";
import { Icone } from "../../socle/Icone";
import { NOM_APPLICATION } from "../../socle/identite";
import { MessageErreur } from "../../socle/MessageErreur";
import { connecterInvite, libelleAppareil, lireSelCompte, rejoindreParCode } from "./apiInvite";
import { erreurAcces, erreurCode, erreurIdentifiants, garderChiffres } from "./saisieConnexion";
import "./invite.css";

type Onglet = "invitation" | "connexion";
const ONGLETS: readonly Onglet[] = ["invitation", "connexion"];

interface Compte {
  identifiant: string;
  nom: string;
  sel: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
  /** The code used to join, sent with the sign-in. */
  code: string;
  /** Joined with a code: the identifier can no longer be changed. */
  verrouille: boolean;
}

const compteDirect: Compte = { identifiant: "", nom: "", sel: "", aMotDePasse: true, premierAcces: false, code: "", verrouille: false };

function ChampSecret(props: { id: string; libelle: string; valeur: string; chiffres?: boolean; onChange: (valeur: string) => void; placeholder?: string }) {
  return (
    <label className="veldor-champ" htmlFor={props.id}>
      <span>{props.libelle}</span>
      <input
        id={props.id}
        className={props.chiffres ? "veldor-saisie veldor-saisie-pin" : "veldor-saisie"}
        type="password"
        inputMode={props.chiffres ? "numeric" : undefined}
        maxLength={props.chiffres ? 6 : undefined}
        placeholder={props.placeholder}
        autoComplete="off"
        value={props.valeur}
        onChange={(e) => props.onChange(props.chiffres ? garderChiffres(e.target.value) : e.target.value)}
      />
    </label>
  );
}

export function EcranRejoindreEquipe({ structureNom, inviteParam, messageInitial, onConnecteWifi }: EntreesEcranRejoindreEquipe) {
  const id = useId();
  const [onglet, setOnglet] = useState<Onglet>("invitation");
  const [code, setCode] = useState(() => garderChiffres(inviteParam));
  const [compte, setCompte] = useState<Compte>(compteDirect);
  const [motDePasse, setMotDePasse] = useState("");
  const [pin, setPin] = useState("");
  const [nouveauMotDePasse, setNouveauMotDePasse] = useState("");
  const [confirmationMotDePasse, setConfirmationMotDePasse] = useState("");
  const [nouveauPin, setNouveauPin] = useState("");
  const [confirmationPin, setConfirmationPin] = useState("");
  const [erreur, setErreur] = useState(messageInitial);
  const [information, setInformation] = useState("");
  const [enCours, setEnCours] = useState(false);
  // A validated code swaps the form for the sign-in one: its heading takes the focus the button had.
  const [codesValides, setCodesValides] = useState(0);
  const refTitre = useRef<HTMLHeadingElement>(null);
  useFocusTitreVue(refTitre, codesValides);

  async function rejoindre(evenement: FormEvent) {
    evenement.preventDefault();
    setErreur("");
    setInformation("");
    const refus = erreurCode(code);
    if (refus) return setErreur(refus);
    setEnCours(true);
    try {
      const reponse = await rejoindreParCode(code, libelleAppareil());
      if (!reponse.ok || !reponse.identifiant || !reponse.sel_hex) {
        setErreur(reponse.erreur || "Code d'invitation refusé par l'appareil maître.");
        return;
      }
      const nom = reponse.nom_complet || reponse.identifiant;
      const premierAcces = reponse.premier_acces === true;
      setCompte({
        identifiant: reponse.identifiant,
        nom,
        sel: reponse.sel_hex,
        aMotDePasse: reponse.a_mot_de_passe === true,
        premierAcces,
        code: code.trim(),
        verrouille: true,
      });
      setInformation(
        premierAcces
          ? `Invitation validée pour ${nom}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`
          : `Invitation validée pour ${nom}. Saisissez vos identifiants.`,
      );
      setOnglet("connexion");
      setCodesValides((nombre) => nombre + 1);
    } catch {
      setErreur("Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.");
    } finally {
      setEnCours(false);
    }
  }

  async function connecter(evenement: FormEvent) {
    evenement.preventDefault();
    setErreur("");
    const refus = erreurIdentifiants(compte.identifiant, pin);
    if (refus) return setErreur(refus);
    setEnCours(true);
    try {
      let acces = compte;
      if (acces.sel === "") {
        const sel = await lireSelCompte(acces.identifiant);
        if (!sel.ok || !sel.sel_hex) return setErreur(sel.erreur || "Compte collaborateur introuvable sur l'appareil maître.");
        acces = { ...acces, sel: sel.sel_hex, aMotDePasse: sel.a_mot_de_passe === true, premierAcces: sel.premier_acces === true };
        setCompte(acces);
        if (acces.premierAcces && (nouveauMotDePasse === "" || nouveauPin === "")) {
          setInformation(
            "Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.",
          );
          return;
        }
      }
      const refusAcces = erreurAcces({ ...acces, motDePasse, pin, nouveauMotDePasse, confirmationMotDePasse, nouveauPin, confirmationPin });
      if (refusAcces) return setErreur(refusAcces);
      const reponse = await connecterInvite({
        identifiant: acces.identifiant,
        pin,
        motDePasse,
        sel: acces.sel,
        aMotDePasse: acces.aMotDePasse,
        premierAcces: acces.premierAcces,
        codeInvite: acces.code,
        nouveauMotDePasse,
        nouveauPin,
        deviceLabel: libelleAppareil(),
      });
      if (!reponse.ok || !reponse.token || !reponse.compte) {
        setErreur(reponse.erreur || "Connexion refusée par l'appareil maître.");
        return;
      }
      setErreur("");
      onConnecteWifi({ ok: true, token: reponse.token, compte: reponse.compte, structure: reponse.structure });
    } catch {
      setErreur("Erreur de communication avec l'appareil maître sur le Wi-Fi local.");
    } finally {
      setEnCours(false);
    }
  }

  const choisirInvitation = () => {
    setOnglet("invitation");
    setErreur("");
  };
  const choisirConnexion = () => {
    setOnglet("connexion");
    setCompte((avant) => ({ ...compteDirect, identifiant: avant.identifiant, nom: avant.nom }));
    setErreur("");
  };
  const choisir = (cible: Onglet) => (cible === "invitation" ? choisirInvitation() : choisirConnexion());
  // Arrows, Home and End select a tab and take the focus to it; Tab goes on to the panel.
  const parcourirOnglets = (evenement: KeyboardEvent<HTMLDivElement>) => {
    const cible = ongletVise(evenement.key, ONGLETS, onglet);
    if (cible === null) return;
    evenement.preventDefault();
    if (cible !== onglet) choisir(cible);
    document.getElementById(`${id}-onglet-${cible}`)?.focus();
  };
  const proprietesOnglet = (valeur: Onglet) => ({
    id: `${id}-onglet-${valeur}`,
    type: "button" as const,
    role: "tab",
    "aria-selected": onglet === valeur,
    "aria-controls": `${id}-panneau`,
    tabIndex: onglet === valeur ? 0 : -1,
    className: "veldor-action",
    onClick: () => choisir(valeur),
  });

  return (
    <main className="veldor-face-centree">
      <section className="veldor-panneau veldor-carte-connexion veldor-carte-rejoindre" aria-labelledby={`${id}-titre`}>
        <div className="veldor-rejoindre-logos">
          <LogoApplication taille={48} />
          <LogoEditeur taille={48} />
        </div>
        <h1 ref={refTitre} id={`${id}-titre`} className="veldor-ecran-titre" tabIndex={-1}>
          {onglet === "invitation" ? "Rejoindre l'équipe" : "Connexion collaborateur"}
        </h1>
        <p className="veldor-texte-secondaire">
          {NOM_APPLICATION} · {structureNom || "Réseau Wi-Fi local de l'équipe"}
        </p>
        <div className="veldor-rejoindre-onglets" role="tablist" aria-label="Mode de connexion" onKeyDown={parcourirOnglets}>
          <button {...proprietesOnglet("invitation")}>
            <Icone nom="equipe" />
            Code d'invitation (15 min)
          </button>
          <button {...proprietesOnglet("connexion")}>
            <Icone nom="cadenas" />
            Connexion directe
          </button>
        </div>
        {information !== "" && (
          <p className="veldor-rejoindre-info" role="status">
            {information}
          </p>
        )}
        <MessageErreur texte={erreur} />

        <div id={`${id}-panneau`} role="tabpanel" aria-labelledby={`${id}-onglet-${onglet}`}>
          {onglet === "invitation" ? (
            <form className="veldor-formulaire" onSubmit={rejoindre} noValidate aria-busy={enCours}>
              <p>
                Saisissez le code d'invitation à 6 chiffres (valable 15 minutes) communiqué par le Propriétaire de l'appareil maître.
              </p>
              <label className="veldor-champ" htmlFor={`${id}-code`}>
                <span>Code d'invitation à 6 chiffres *</span>
                <input
                  id={`${id}-code`}
                  className="veldor-saisie veldor-saisie-pin"
                  inputMode="numeric"
                  maxLength={6}
                  placeholder="000000"
                  autoComplete="one-time-code"
                  value={code}
                  onChange={(e) => setCode(garderChiffres(e.target.value))}
                />
              </label>
              <button type="submit" className="veldor-action veldor-action-primaire veldor-pleine-largeur" disabled={enCours}>
                {enCours ? "Vérification en cours..." : "Valider le code d'invitation"}
              </button>
            </form>
          ) : (
            <form className="veldor-formulaire" onSubmit={connecter} noValidate aria-busy={enCours}>
              {compte.nom !== "" && (
                <p>
                  <strong>Collaborateur : {compte.nom}</strong>
                </p>
              )}
              <label className="veldor-champ" htmlFor={`${id}-identifiant`}>
                <span>Identifiant collaborateur *</span>
                <input
                  id={`${id}-identifiant`}
                  className="veldor-saisie"
                  autoCapitalize="none"
                  autoComplete="username"
                  readOnly={compte.verrouille}
                  value={compte.identifiant}
                  onChange={(e) => setCompte((avant) => ({ ...avant, identifiant: e.target.value, sel: "" }))}
                />
              </label>
              {compte.aMotDePasse && (
                <ChampSecret
                  id={`${id}-mdp`}
                  libelle={compte.premierAcces ? "Mot de passe initial (remis par le Propriétaire) *" : "Mot de passe personnel *"}
                  valeur={motDePasse}
                  onChange={setMotDePasse}
                />
              )}
              <ChampSecret
                id={`${id}-pin`}
                libelle={compte.premierAcces ? "Code PIN initial à 6 chiffres *" : "Code PIN personnel à 6 chiffres *"}
                valeur={pin}
                chiffres
                placeholder="••••••"
                onChange={setPin}
              />
              {compte.premierAcces && (
                <fieldset className="veldor-rejoindre-premier-acces">
                  <legend>Premier accès — Personnalisation obligatoire</legend>
                  <ChampSecret id={`${id}-nmdp`} libelle="Nouveau mot de passe personnel (6+ car.) *" valeur={nouveauMotDePasse} onChange={setNouveauMotDePasse} />
                  <ChampSecret id={`${id}-cmdp`} libelle="Confirmer le nouveau mot de passe *" valeur={confirmationMotDePasse} onChange={setConfirmationMotDePasse} />
                  <ChampSecret id={`${id}-npin`} libelle="Nouveau PIN (6 chiffres) *" valeur={nouveauPin} chiffres onChange={setNouveauPin} />
                  <ChampSecret id={`${id}-cpin`} libelle="Confirmer le nouveau PIN *" valeur={confirmationPin} chiffres onChange={setConfirmationPin} />
                </fieldset>
              )}
              <button type="submit" className="veldor-action veldor-action-primaire veldor-pleine-largeur" disabled={enCours}>
                <Icone nom="cadenas" />
                {enCours
                  ? "Authentification sécurisée..."
                  : compte.premierAcces
                    ? "Enregistrer mes accès et ouvrir l'application"
                    : "Se connecter à l'équipe"}
              </button>
            </form>
          )}
        </div>
      </section>
    </main>
  );
}
