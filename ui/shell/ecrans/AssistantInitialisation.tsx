import { useId, useRef, useState, type FormEvent } from "react";
import { libelleChoixPays, paysParCode, tablePays } from "../../catalogue";
import type { EntreesAssistantInitialisation } from "../entreesEcrans";
import { NOM_APPLICATION } from "../identite";
import { chiffresPin, effacerBrouillon, ecrireBrouillon, lireBrouillon, validerAssistant, type SaisieAssistant } from "./assistant";
import "./ecrans.css";

/** First start of the owner's device: the owner's account and the organisation, in two steps. */
export function AssistantInitialisation({ onTerminer }: EntreesAssistantInitialisation) {
  const [saisie, setSaisie] = useState<SaisieAssistant>(lireBrouillon);
  const [erreur, setErreur] = useState("");
  const [enCours, setEnCours] = useState(false);
  const refIdentifiant = useRef<HTMLInputElement>(null);
  const refPin = useRef<HTMLInputElement>(null);
  const id = useId();

  function changer(changements: Partial<SaisieAssistant>) {
    const nouvelle = { ...saisie, ...changements };
    setSaisie(nouvelle);
    ecrireBrouillon(nouvelle);
  }

  async function terminer(evenement: FormEvent) {
    evenement.preventDefault();
    if (enCours) return;
    const resultat = validerAssistant(saisie);
    if (!resultat.valide) {
      setErreur(resultat.erreur);
      // Both fields are on the first step: bring it back so the owner can correct them.
      changer({ etape: 1 });
      setTimeout(() => (resultat.champ === "pin" ? refPin : refIdentifiant).current?.focus());
      return;
    }
    setErreur("");
    setEnCours(true);
    try {
      const reponse = await onTerminer(resultat.identifiant, resultat.pin, resultat.structure);
      if (reponse.ok) effacerBrouillon();
      else setErreur(reponse.message);
    } catch {
      setErreur("La création du compte a échoué. Vos saisies sont conservées : réessayez.");
    } finally {
      setEnCours(false);
    }
  }

  const texte = (champ: "nomOrganisme" | "villeSignature" | "signataireNom" | "signataireFonction") => ({
    id: `${id}-${champ}`,
    className: "veldor-saisie",
    value: saisie[champ],
    onChange: (e: { target: { value: string } }) => changer({ [champ]: e.target.value }),
  });

  return (
    <main className="veldor-assistant">
      <form className="veldor-panneau veldor-assistant-carte" onSubmit={terminer} noValidate aria-busy={enCours}>
        <h1 className="veldor-assistant-titre">{NOM_APPLICATION}</h1>
        <p className="veldor-assistant-soustitre">Initialisation de l'appareil maître</p>
        <p className="veldor-assistant-etape">Étape {saisie.etape} sur 2</p>

        {saisie.etape === 1 ? (
          <div className="veldor-formulaire">
            <label className="veldor-champ" htmlFor={`${id}-identifiant`}>
              <span>Identifiant du Propriétaire *</span>
              <input
                ref={refIdentifiant}
                id={`${id}-identifiant`}
                className="veldor-saisie"
                autoComplete="username"
                value={saisie.identifiant}
                onChange={(e) => changer({ identifiant: e.target.value })}
              />
            </label>
            <label className="veldor-champ" htmlFor={`${id}-pin`}>
              <span>Code PIN personnel (6 chiffres) *</span>
              <input
                ref={refPin}
                id={`${id}-pin`}
                className="veldor-saisie"
                type="password"
                inputMode="numeric"
                autoComplete="new-password"
                value={saisie.pin}
                onChange={(e) => changer({ pin: chiffresPin(e.target.value) })}
              />
            </label>
            <label className="veldor-champ" htmlFor={`${id}-pays`}>
              <span>Pays et devise (CFA / RDC hors ligne) *</span>
              <select
                id={`${id}-pays`}
                className="veldor-saisie"
                value={paysParCode(saisie.paysCode).code}
                onChange={(e) => changer({ paysCode: e.target.value })}
              >
                {tablePays.map((pays) => (
                  <option key={pays.code} value={pays.code}>
                    {libelleChoixPays(pays)}
                  </option>
                ))}
              </select>
            </label>
          </div>
        ) : (
          <div className="veldor-formulaire">
            <div className="veldor-rangee">
              <label className="veldor-champ" style={{ flexBasis: "65%" }} htmlFor={`${id}-nomOrganisme`}>
                <span>Nom de votre structure</span>
                <input {...texte("nomOrganisme")} autoComplete="organization" />
              </label>
              <label className="veldor-champ" style={{ flexBasis: "35%" }} htmlFor={`${id}-villeSignature`}>
                <span>Ville de signature</span>
                <input {...texte("villeSignature")} autoComplete="address-level2" />
              </label>
            </div>
            <div className="veldor-rangee">
              <label className="veldor-champ" style={{ flexBasis: "60%" }} htmlFor={`${id}-signataireNom`}>
                <span>Nom complet du signataire</span>
                <input {...texte("signataireNom")} autoComplete="name" />
              </label>
              <label className="veldor-champ" style={{ flexBasis: "40%" }} htmlFor={`${id}-signataireFonction`}>
                <span>Fonction du signataire</span>
                <input {...texte("signataireFonction")} autoComplete="organization-title" />
              </label>
            </div>
          </div>
        )}

        {erreur !== "" && (
          <p className="veldor-erreur" role="alert">
            {erreur}
          </p>
        )}

        <div className="veldor-actions">
          {saisie.etape === 1 ? (
            <button type="button" className="veldor-action" disabled={enCours} onClick={() => changer({ etape: 2 })}>
              Configurer ma structure
            </button>
          ) : (
            <button type="button" className="veldor-action" disabled={enCours} onClick={() => changer({ etape: 1 })}>
              Précédent
            </button>
          )}
          <button type="submit" className="veldor-action veldor-action-primaire" disabled={enCours}>
            Créer le compte et démarrer
          </button>
        </div>
      </form>
    </main>
  );
}
