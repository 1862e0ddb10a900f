import { useId, useRef, useState, type FormEvent } from "react";
import { useFocusTitreVue } from "../accessibilite/focus";
import type { EntreesAssistantInitialisation } from "../socle/entreesEcrans";
import { NOM_APPLICATION } from "../socle/identite";
import { chiffresPin, effacerBrouillon, ecrireBrouillon, lireBrouillon, validerAssistant, type SaisieAssistant } from "./assistant";
import { ChampSaisie, ChoixPays } from "./Champs";
import "./ecrans.css";

type ChampStructure = "nomOrganisme" | "villeSignature" | "signataireNom" | "signataireFonction";

// Step 2: two rows of two fields, with each field's share of its row.
const rangeesEtape2: readonly { champ: ChampStructure; libelle: string; part: string; autoComplete: string }[][] = [
  [
    { champ: "nomOrganisme", libelle: "Nom de votre structure", part: "65%", autoComplete: "organization" },
    { champ: "villeSignature", libelle: "Ville de signature", part: "35%", autoComplete: "address-level2" },
  ],
  [
    { champ: "signataireNom", libelle: "Nom complet du signataire", part: "60%", autoComplete: "name" },
    { champ: "signataireFonction", libelle: "Fonction du signataire", part: "40%", autoComplete: "organization-title" },
  ],
];

/** First start of the owner's device: the owner's account and the organisation, in two steps. */
export function AssistantInitialisation({ onTerminer }: EntreesAssistantInitialisation) {
  const [saisie, setSaisie] = useState<SaisieAssistant>(lireBrouillon);
  const [erreur, setErreur] = useState("");
  const [enCours, setEnCours] = useState(false);
  const refIdentifiant = useRef<HTMLInputElement>(null);
  const refPin = useRef<HTMLInputElement>(null);
  const refEtape = useRef<HTMLParagraphElement>(null);
  const id = useId();
  // The step's line takes the focus, so it is read out and a second Enter presses nothing.
  useFocusTitreVue(refEtape, saisie.etape);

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

  return (
    <main className="veldor-assistant">
      <form className="veldor-panneau veldor-assistant-carte" onSubmit={terminer} noValidate aria-busy={enCours}>
        <h1 className="veldor-assistant-titre">{NOM_APPLICATION}</h1>
        <p className="veldor-assistant-soustitre">Initialisation de l'appareil maître</p>
        <p ref={refEtape} className="veldor-assistant-etape" tabIndex={-1} data-titre-vue="">
          Étape {saisie.etape} sur 2
        </p>

        {saisie.etape === 1 ? (
          <div className="veldor-formulaire">
            <ChampSaisie id={`${id}-identifiant`} libelle="Identifiant du Propriétaire *">
              <input
                ref={refIdentifiant}
                id={`${id}-identifiant`}
                className="veldor-saisie"
                autoComplete="username"
                value={saisie.identifiant}
                onChange={(e) => changer({ identifiant: e.target.value })}
              />
            </ChampSaisie>
            <ChampSaisie id={`${id}-pin`} libelle="Code PIN personnel (6 chiffres) *">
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
            </ChampSaisie>
            <ChampSaisie id={`${id}-pays`} libelle="Pays et devise (CFA / RDC hors ligne) *">
              <ChoixPays id={`${id}-pays`} code={saisie.paysCode} onChange={(paysCode) => changer({ paysCode })} />
            </ChampSaisie>
          </div>
        ) : (
          <div className="veldor-formulaire">
            {rangeesEtape2.map((rangee) => (
              <div key={rangee[0]?.champ} className="veldor-rangee">
                {rangee.map(({ champ, libelle, part, autoComplete }) => (
                  <ChampSaisie key={champ} id={`${id}-${champ}`} libelle={libelle} style={{ flexBasis: part }}>
                    <input
                      id={`${id}-${champ}`}
                      className="veldor-saisie"
                      autoComplete={autoComplete}
                      value={saisie[champ]}
                      onChange={(e) => changer({ [champ]: e.target.value })}
                    />
                  </ChampSaisie>
                ))}
              </div>
            ))}
          </div>
        )}

        {erreur !== "" && (
          <p className="veldor-erreur" role="alert">
            {erreur}
          </p>
        )}

        <div className="veldor-actions">
          <button type="button" className="veldor-action" disabled={enCours} onClick={() => changer({ etape: saisie.etape === 1 ? 2 : 1 })}>
            {saisie.etape === 1 ? "Configurer ma structure" : "Précédent"}
          </button>
          <button type="submit" className="veldor-action veldor-action-primaire" disabled={enCours}>
            Créer le compte et démarrer
          </button>
        </div>
      </form>
    </main>
  );
}
