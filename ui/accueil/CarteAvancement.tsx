// "Avancement du dossier": one bar per module, its records by stage; each
// stage opens the module's list filtered on it.
import { useMemo } from "react";
import { catalogueModules, LIBELLES_ETAPES, ORDRE_ETAPES, type EtapeStatut, type IdModule } from "../catalogue";
import type { TablesLues } from "../socle/comptage";
import { ouvrirListeFiltree } from "../workspace/etatVue";
import { filtreEtape } from "../workspace/recherche";
import { avancementDossier, descriptionAvancement, pourcentage, type AvancementModule } from "./avancement";
import { useApresPremiereImage } from "./useApresPremiereImage";
import "./carteAccueil.css";
import "./avancement.css";

export interface ProprietesCarteAvancement {
  tables: TablesLues;
  telephone: boolean;
  onOuvrirModule: (moduleId: IdModule) => void;
}

const modules = new Map(catalogueModules.map((module) => [module.id, module]));

function BarreModule({ avancement, telephone, ouvrir }: { avancement: AvancementModule; telephone: boolean; ouvrir: (etape: EtapeStatut) => void }) {
  const module = modules.get(avancement.moduleId)!;
  const nom = telephone ? module.nomCourt : module.nom;
  const { total, parEtape } = avancement;
  return (
    <li className="veldor-avancement-module" data-module={module.id}>
      <div className="veldor-avancement-entete">
        <span className="veldor-avancement-nom">{nom}</span>
        <span className="veldor-avancement-part">
          {total === 0 ? "aucune fiche" : `${pourcentage(parEtape.termine, total)} % terminé`}
        </span>
      </div>
      <div className="veldor-avancement-barre" role="img" aria-label={descriptionAvancement(module.nom, avancement)}>
        {ORDRE_ETAPES.map((etape) =>
          parEtape[etape] === 0 ? null : (
            // The buttons below carry the same action for the keyboard and screen readers.
            <span
              key={etape}
              className="veldor-avancement-segment"
              data-etape={etape}
              style={{ width: `${(100 * parEtape[etape]) / total}%` }}
              onClick={() => ouvrir(etape)}
            />
          ),
        )}
      </div>
      <div className="veldor-avancement-legende">
        {ORDRE_ETAPES.map((etape) => (
          <button
            key={etape}
            type="button"
            className="veldor-avancement-etape"
            data-etape={etape}
            disabled={parEtape[etape] === 0}
            aria-label={`${module.nom} : ${LIBELLES_ETAPES[etape]} ${parEtape[etape]}`}
            onClick={() => ouvrir(etape)}
          >
            <span className="veldor-avancement-pastille" aria-hidden="true" />
            {LIBELLES_ETAPES[etape]} <strong>{parEtape[etape]}</strong>
          </button>
        ))}
      </div>
    </li>
  );
}

export function CarteAvancement({ tables, telephone, onOuvrirModule }: ProprietesCarteAvancement) {
  const pret = useApresPremiereImage();
  const avancements = useMemo(() => (pret ? avancementDossier(tables) : []), [tables, pret]);
  const total = avancements.reduce((somme, avancement) => somme + avancement.total, 0);
  const terminees = avancements.reduce((somme, avancement) => somme + avancement.parEtape.termine, 0);

  function ouvrir(moduleId: IdModule, etape: EtapeStatut) {
    ouvrirListeFiltree(modules.get(moduleId)!, filtreEtape(etape));
    onOuvrirModule(moduleId);
  }

  return (
    <section className="veldor-carte-accueil veldor-avancement" aria-labelledby="veldor-avancement-titre" aria-busy={!pret} data-testid="carte-avancement">
      <div>
        <h2 id="veldor-avancement-titre" className="veldor-accueil-sous-titre">
          Avancement du dossier
        </h2>
        <p className="veldor-carte-accueil-resume" data-testid="resume-avancement">
          {!pret
            ? "Calcul de l'avancement…"
            : total === 0
              ? "Aucune fiche pour le moment"
              : `${terminees} fiche(s) terminée(s) sur ${total} (${pourcentage(terminees, total)} %)`}
        </p>
      </div>
      {pret && total > 0 && (
        <ul className="veldor-avancement-liste">
          {avancements.map((avancement) => (
            <BarreModule
              key={avancement.moduleId}
              avancement={avancement}
              telephone={telephone}
              ouvrir={(etape) => ouvrir(avancement.moduleId, etape)}
            />
          ))}
        </ul>
      )}
    </section>
  );
}
