// "À relancer": the waiting records gone quiet, each with how long it has
// waited and a "Relancer" action that either opens WhatsApp with a prepared
// message or notes the follow-up as done today.
import { useState } from "react";
import { catalogueModules, type IdModule } from "../catalogue";
import { BadgeStatut } from "../disposition";
import { Icone } from "../socle/Icone";
import { ouvrirWhatsApp } from "../workspace/whatsapp";
import { marquerRelancee, type EnvoiInvite } from "./marquerRelance";
import { attenteEnMots, messageRelance, type Relance } from "./relances";

/** Rows shown before "Toutes les relances". */
const RELANCES_RESUMEES = 5;

const nomsCourts = new Map(catalogueModules.map((module) => [module.id, module.nomCourt]));

export interface ProprietesSectionRelances {
  relances: readonly Relance[];
  nomOrganisme: string;
  utilisateur: string;
  /** Readers may send the message but not note the follow-up. */
  peutEcrire: boolean;
  envoyer?: EnvoiInvite;
  onOuvrir: (moduleId: IdModule, ficheId: string) => void;
  /** After a follow-up is noted: the dashboard reads the records again. */
  onRelancee: () => void;
  annoncer: (message: string) => void;
}

const cleRelance = (relance: Relance): string => `${relance.table}-${relance.ficheId}`;

export function SectionRelances(proprietes: ProprietesSectionRelances) {
  const { relances, nomOrganisme, utilisateur, peutEcrire, envoyer, onOuvrir, onRelancee, annoncer } = proprietes;
  const [ouverte, setOuverte] = useState("");
  const [enCours, setEnCours] = useState(false);
  const [toutes, setToutes] = useState(false);
  const affichees = toutes ? relances : relances.slice(0, RELANCES_RESUMEES);

  async function parWhatsApp(relance: Relance) {
    const resultat = await ouvrirWhatsApp(messageRelance(relance, nomOrganisme));
    annoncer(resultat.ok ? `WhatsApp ouvert avec la relance de ${relance.libelle}.` : resultat.message);
  }

  async function noter(relance: Relance) {
    setEnCours(true);
    const resultat = await marquerRelancee(relance, utilisateur, envoyer);
    setEnCours(false);
    annoncer(resultat.ok ? `${relance.libelle} : relance notée pour aujourd'hui.` : (resultat.message ?? "La relance n'a pas pu être notée."));
    if (resultat.ok) {
      setOuverte("");
      onRelancee();
    }
  }

  return (
    <div className="veldor-echeances-groupe" data-groupe="relance" data-testid="relances">
      <h3 className="veldor-echeances-groupe-titre">
        À relancer <span className="veldor-echeances-nombre">{relances.length}</span>
      </h3>
      <ul className="veldor-echeances-liste">
        {affichees.map((relance) => {
          const cle = cleRelance(relance);
          const choix = ouverte === cle;
          return (
            <li key={cle} className="veldor-relance">
              <button type="button" className="veldor-relance-fiche" onClick={() => onOuvrir(relance.moduleId, relance.ficheId)}>
                <span className="veldor-echeance-delai">{attenteEnMots(relance.joursAttente)}</span>
                <span className="veldor-echeance-corps">
                  <span className="veldor-echeance-libelle">{relance.libelle}</span>
                  <span className="veldor-echeance-detail">
                    {nomsCourts.get(relance.moduleId)} · dernier changement le {relance.depuis}
                  </span>
                </span>
                <BadgeStatut statut={relance.statut} petit />
              </button>
              <button
                type="button"
                className="veldor-action veldor-relance-action"
                aria-expanded={choix}
                aria-controls={`veldor-relance-${cle}`}
                aria-label={`Relancer ${relance.libelle}`}
                onClick={() => setOuverte(choix ? "" : cle)}
              >
                Relancer
              </button>
              {choix && (
                <div id={`veldor-relance-${cle}`} className="veldor-relance-choix" role="group" aria-label={`Relance de ${relance.libelle}`}>
                  <button type="button" className="veldor-action" onClick={() => void parWhatsApp(relance)}>
                    <Icone nom="partage" />
                    Envoyer le message WhatsApp
                  </button>
                  {peutEcrire && (
                    <button type="button" className="veldor-action" disabled={enCours} onClick={() => void noter(relance)}>
                      Marquer relancé aujourd'hui
                    </button>
                  )}
                </div>
              )}
            </li>
          );
        })}
      </ul>
      {relances.length > RELANCES_RESUMEES && (
        <button type="button" className="veldor-action veldor-echeances-tout" onClick={() => setToutes(!toutes)}>
          {toutes ? "Moins de relances" : `Toutes les relances (${relances.length})`}
        </button>
      )}
    </div>
  );
}
