// The lock screen of the owner's machine: an account and its 6-digit PIN.
import { useEffect, useId, useLayoutEffect, useRef, useState, type FormEvent } from "react";
import type { EntreesEcranVerrouillage } from "../../socle/entreesEcrans";
import { ajusterTitre } from "../cadre/ajusterTitre";
import { LogoApplication } from "../../socle/Logos";
import { Icone } from "../../socle/Icone";
import { NOM_APPLICATION } from "../../socle/identite";
import { MessageErreur } from "../../socle/MessageErreur";
import {
  comptesActifs,
  garderChiffresPin,
  identifiantInitial,
  LONGUEUR_PIN,
  texteStatutPin,
  verifierDeverrouillage,
} from "./deverrouillage";

export function EcranVerrouillage({ comptes, raisonVerrouillage, onConnecte }: EntreesEcranVerrouillage) {
  const actifs = comptesActifs(comptes);
  const [identifiant, setIdentifiant] = useState(() => identifiantInitial(comptes));
  const [pin, setPin] = useState("");
  const [erreur, setErreur] = useState("");
  const [verification, setVerification] = useState(false);
  const titre = useRef<HTMLHeadingElement>(null);
  const champPin = useRef<HTMLInputElement>(null);
  const id = useId();

  useLayoutEffect(() => {
    const element = titre.current;
    if (!element) return undefined;
    const ajuster = () => ajusterTitre(element, { minPx: 14, maxPx: 20 });
    ajuster();
    window.addEventListener("resize", ajuster);
    return () => window.removeEventListener("resize", ajuster);
  }, []);

  // The PIN is what the user came to type.
  useEffect(() => champPin.current?.focus(), []);

  async function deverrouiller(evenement: FormEvent) {
    evenement.preventDefault();
    if (verification) return;
    setErreur("");
    setVerification(true);
    try {
      const resultat = await verifierDeverrouillage(comptes, identifiant, pin);
      if (resultat.ok) {
        onConnecte(resultat.compte);
        return;
      }
      setErreur(resultat.message);
      if (resultat.viderPin) {
        setPin("");
        champPin.current?.focus();
      }
    } catch {
      setErreur("Vérification impossible : cet appareil ne permet pas le contrôle sécurisé du code PIN.");
    } finally {
      setVerification(false);
    }
  }

  const changerIdentifiant = (valeur: string) => {
    setIdentifiant(valeur);
    setErreur("");
  };

  return (
    <main className="veldor-face-centree">
      <form className="veldor-panneau veldor-carte-verrouillage" onSubmit={deverrouiller} noValidate aria-busy={verification}>
        <div className="veldor-verrouillage-entete">
          <LogoApplication taille={40} />
          <h1 ref={titre} className="veldor-verrouillage-titre">
            {NOM_APPLICATION}
          </h1>
        </div>
        <p className="veldor-texte-secondaire" role="status">
          {raisonVerrouillage || "Session verrouillée — Déverrouillage local par PIN"}
        </p>

        <div className="veldor-formulaire">
          <label className="veldor-champ" htmlFor={`${id}-compte`}>
            <span>Compte *</span>
            {actifs.length > 1 ? (
              <select
                id={`${id}-compte`}
                className="veldor-saisie"
                value={identifiant}
                onChange={(e) => changerIdentifiant(e.target.value)}
              >
                {actifs.map((compte) => (
                  <option key={compte.id} value={compte.identifiant}>
                    {compte.nom_complet} ({compte.identifiant})
                  </option>
                ))}
              </select>
            ) : (
              <input
                id={`${id}-compte`}
                className="veldor-saisie"
                autoComplete="username"
                autoCapitalize="none"
                value={identifiant}
                onChange={(e) => changerIdentifiant(e.target.value)}
              />
            )}
          </label>

          <label className="veldor-champ" htmlFor={`${id}-pin`}>
            <span>Code PIN (6 chiffres) *</span>
            <input
              ref={champPin}
              id={`${id}-pin`}
              className="veldor-saisie veldor-saisie-pin"
              type="password"
              inputMode="numeric"
              autoComplete="current-password"
              placeholder="••••••"
              value={pin}
              onChange={(e) => {
                setPin(garderChiffresPin(e.target.value));
                setErreur("");
              }}
            />
          </label>
          <div className="veldor-pin-etat">
            <span className="veldor-pin-points" aria-hidden="true">
              {Array.from({ length: LONGUEUR_PIN }, (_, rang) => (
                <span key={rang} className={rang < pin.length ? "veldor-pin-point veldor-pin-point-plein" : "veldor-pin-point"} />
              ))}
            </span>
            <span className="veldor-pin-statut" aria-live="polite">
              {texteStatutPin(pin.length, verification)}
            </span>
          </div>
        </div>

        <MessageErreur texte={erreur} />
        <button type="submit" className="veldor-action veldor-action-primaire veldor-action-large" disabled={verification}>
          <Icone nom="cadenas" />
          {verification ? "Vérification..." : "Déverrouiller l'application"}
        </button>
      </form>
    </main>
  );
}
