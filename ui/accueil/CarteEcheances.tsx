// The dashboard's card of open deadlines: earliest first, grouped by urgency,
// each row opening its record; the follow-ups due; and the calendar export of all of them.
import { useMemo, useState } from "react";
import { catalogueModules } from "../catalogue";
import { BadgeStatut } from "../disposition";
import { Icone } from "../socle/Icone";
import type { TablesLues } from "../socle/comptage";
import { exporterCalendrier } from "./calendrierEcheances";
import { delaiEnMots, rassemblerEcheances, type Echeance, type GroupeEcheance } from "./echeances";
import { rassemblerRelances } from "./relances";
import { SectionRelances, type ProprietesSectionRelances } from "./SectionRelances";
import { useApresPremiereImage } from "./useApresPremiereImage";
import type { Structure } from "../socle/structure";
import "./carteAccueil.css";
import "./echeances.css";

/** Rows shown before "Tout voir". */
export const LIGNES_RESUMEES = 8;

const TITRES_GROUPES: Readonly<Record<GroupeEcheance, string>> = {
  retard: "En retard",
  semaine: "Dans les 7 jours",
  mois: "Dans les 30 jours",
  plusTard: "Plus tard",
};
const ORDRE_GROUPES: readonly GroupeEcheance[] = ["retard", "semaine", "mois", "plusTard"];

const nomsCourts = new Map(catalogueModules.map((module) => [module.id, module.nomCourt]));

export type ProprietesCarteEcheances = Omit<ProprietesSectionRelances, "relances" | "nomOrganisme" | "annoncer"> & {
  tables: TablesLues;
  structure: Pick<Structure, "nomOrganisme" | "delaisRelance">;
};

function LigneEcheance({ echeance, onOuvrir }: { echeance: Echeance; onOuvrir: () => void }) {
  return (
    <li>
      <button type="button" className="veldor-echeance" data-groupe={echeance.groupe} onClick={onOuvrir}>
        <span className="veldor-echeance-delai">{delaiEnMots(echeance.joursRestants)}</span>
        <span className="veldor-echeance-corps">
          <span className="veldor-echeance-libelle">{echeance.libelle}</span>
          <span className="veldor-echeance-detail">
            {nomsCourts.get(echeance.moduleId)} · {echeance.libelleChamp} {echeance.date}
          </span>
        </span>
        {echeance.statut && <BadgeStatut statut={echeance.statut} petit />}
      </button>
    </li>
  );
}

export function CarteEcheances({ tables, structure, ...relancer }: ProprietesCarteEcheances) {
  const { nomOrganisme } = structure;
  const { onOuvrir } = relancer;
  const pret = useApresPremiereImage();
  // Today is read with the records: the card follows each new reading.
  const echeances = useMemo(() => (pret ? rassemblerEcheances(tables, new Date()) : []), [tables, pret]);
  const relances = useMemo(() => (pret ? rassemblerRelances(tables, structure, new Date()) : []), [tables, structure, pret]);
  const [toutVoir, setToutVoir] = useState(false);
  const [message, setMessage] = useState("");
  const [enCours, setEnCours] = useState(false);

  const affichees = toutVoir ? echeances : echeances.slice(0, LIGNES_RESUMEES);
  const parGroupe = (groupe: GroupeEcheance) => echeances.filter((echeance) => echeance.groupe === groupe).length;
  const enRetard = parGroupe("retard");

  async function exporter() {
    setEnCours(true);
    const resultat = await exporterCalendrier(echeances, nomOrganisme, new Date(), relances);
    setMessage(resultat.message);
    setEnCours(false);
  }

  return (
    <section
      className="veldor-carte-accueil veldor-echeances"
      aria-labelledby="veldor-echeances-titre"
      aria-busy={!pret}
      data-testid="carte-echeances"
    >
      <div className="veldor-echeances-entete">
        <div>
          <h2 id="veldor-echeances-titre" className="veldor-accueil-sous-titre">
            Échéances
          </h2>
          <p className="veldor-echeances-resume" data-testid="resume-echeances">
            {!pret
              ? "Recherche des échéances…"
              : echeances.length === 0 && relances.length === 0
                ? "Rien à surveiller"
              : `${echeances.length} échéance(s) ouverte(s)${enRetard > 0 ? ` · ${enRetard} en retard` : ""}${
                  relances.length > 0 ? ` · ${relances.length} à relancer` : ""
                }`}
          </p>
        </div>
        <button
          type="button"
          className="veldor-action"
          disabled={enCours || echeances.length + relances.length === 0}
          onClick={() => void exporter()}
        >
          <Icone nom="calendrier" />
          Exporter le calendrier (.ics)
        </button>
      </div>
      {message && (
        <p className="veldor-echeances-message" role="status">
          {message}
        </p>
      )}
      {relances.length > 0 && (
        <SectionRelances relances={relances} nomOrganisme={nomOrganisme} annoncer={setMessage} {...relancer} />
      )}
      {!pret ? null : echeances.length === 0 ? (
        <p className="veldor-echeances-vide">
          Aucune échéance ouverte : les dates des vœux, des pièces, des entretiens et des démarches visa à venir s'afficheront
          ici.
        </p>
      ) : (
        ORDRE_GROUPES.map((groupe) => {
          const lignes = affichees.filter((echeance) => echeance.groupe === groupe);
          if (lignes.length === 0) return null;
          return (
            <div key={groupe} className="veldor-echeances-groupe" data-groupe={groupe}>
              <h3 className="veldor-echeances-groupe-titre">
                {TITRES_GROUPES[groupe]} <span className="veldor-echeances-nombre">{parGroupe(groupe)}</span>
              </h3>
              <ul className="veldor-echeances-liste">
                {lignes.map((echeance) => (
                  <LigneEcheance
                    key={`${echeance.table}-${echeance.ficheId}-${echeance.champ}`}
                    echeance={echeance}
                    onOuvrir={() => onOuvrir(echeance.moduleId, echeance.ficheId)}
                  />
                ))}
              </ul>
            </div>
          );
        })
      )}
      {echeances.length > LIGNES_RESUMEES && (
        <button type="button" className="veldor-action veldor-echeances-tout" onClick={() => setToutVoir(!toutVoir)}>
          {toutVoir ? "Voir moins" : `Tout voir (${echeances.length})`}
        </button>
      )}
    </section>
  );
}
