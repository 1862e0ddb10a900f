import { useState } from "react";
import type { DefinitionModule, IdModule } from "../catalogue";
import { BarreOnglets } from "../accessibilite/BarreOnglets";
import type { EntreesEcranAide } from "../socle/entreesEcrans";
import { Icone } from "../socle/Icone";
import { EDITEUR, NOM_APPLICATION } from "../socle/identite";
import { champsAExpliquer, documentAssocie } from "./aide";
import "./ecrans.css";

const PRISE_EN_MAIN = "prise-en-main";
type Onglet = typeof PRISE_EN_MAIN | IdModule;

function PriseEnMain() {
  return (
    <ol className="veldor-aide-cartes">
      <li className="veldor-panneau">
        <h2 className="veldor-panneau-titre">
          <span className="veldor-aide-numero">1.</span> Travail 100 % hors ligne et données locales
        </h2>
        <p>
          Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion Internet n'est requise
          pour saisir, rechercher, filtrer, imprimer ou exporter vos documents PDF et CSV.
        </p>
      </li>
      <li className="veldor-panneau">
        <h2 className="veldor-panneau-titre">
          <span className="veldor-aide-numero">2.</span> Sauvegardes chiffrées et sécurité
        </h2>
        <p>
          Dans <strong>Paramètres</strong>, exportez régulièrement une sauvegarde chiffrée AES-256-GCM protégée par
          votre phrase secrète. Verrouillez votre session en un clic avec le bouton cadenas dans la barre supérieure.
        </p>
      </li>
    </ol>
  );
}

function AideModule({ module, onOuvrir }: { module: DefinitionModule; onOuvrir: () => void }) {
  return (
    <div className="veldor-panneau">
      <h2 className="veldor-panneau-titre">Module : {module.nom}</h2>
      <p>
        Objet géré : <strong>{module.objetCentral}</strong> · Document associé : <strong>{documentAssocie(module)}</strong>.
      </p>
      <ol className="veldor-aide-etapes">
        <li>
          Touchez le bouton carré <strong>« + »</strong> en haut à droite de la liste pour ouvrir le formulaire de
          création.
        </li>
        <li>
          Renseignez les champs <span className="veldor-nowrap">obligatoires :</span>{" "}
          <strong>{champsAExpliquer(module).join(", ")}</strong>.
        </li>
        <li>
          Cliquez sur <strong>Ouvrir</strong> sur n'importe quelle ligne pour consulter la fiche complète, modifier,
          partager sur WhatsApp, afficher l'<strong>Aperçu A4</strong>, <strong>Imprimer</strong> ou{" "}
          <strong>Exporter en PDF</strong>.
        </li>
        <li>
          Utilisez <strong>Fiche vierge</strong> pour imprimer un relevé papier à remplir sur le terrain puis reporter
          sans doublon, ou <strong>CSV</strong> pour exporter / importer vos tableaux.
        </li>
      </ol>
      <button type="button" className="veldor-action veldor-action-primaire" onClick={onOuvrir}>
        <Icone nom={module.icone} />
        Ouvrir {module.nom}
      </button>
    </div>
  );
}

/** Offline guide: getting started, then one tab per module. */
export function EcranAide({ modules, onOuvrirModule, onOuvrirFormation }: EntreesEcranAide) {
  const [onglet, setOnglet] = useState<Onglet>(PRISE_EN_MAIN);
  const onglets: { id: Onglet; module?: DefinitionModule }[] = [
    { id: PRISE_EN_MAIN },
    ...modules.map((module) => ({ id: module.id, module })),
  ];
  const moduleChoisi = modules.find((module) => module.id === onglet);

  return (
    <main className="veldor-ecran veldor-aide">
      <div className="veldor-ecran-entete">
        <div>
          <h1 className="veldor-ecran-titre">Aide interactive hors ligne — {NOM_APPLICATION}</h1>
          <p className="veldor-texte-secondaire">
            Guide pas-à-pas disponible sans Internet · Support {EDITEUR.nom} : {EDITEUR.telephoneSupportAffiche} ·{" "}
            {EDITEUR.email}
          </p>
        </div>
        <button type="button" className="veldor-action veldor-action-primaire" onClick={onOuvrirFormation}>
          Ouvrir la Formation
        </button>
      </div>
      <BarreOnglets
        onglets={onglets.map(({ id, module }) => ({
          id,
          contenu: (
            <>
              {module && <Icone nom={module.icone} taille={15} />}
              {module ? module.nomCourt : "Prise en main"}
            </>
          ),
        }))}
        courant={onglet}
        onChoix={setOnglet}
        libelle="Rubriques de l'aide"
        prefixeId="veldor-onglet"
        panneau="veldor-aide-contenu"
        classeBarre="veldor-onglets"
        classeOnglet="veldor-action veldor-onglet"
      />
      <section id="veldor-aide-contenu" role="tabpanel" aria-labelledby={`veldor-onglet-${onglet}`}>
        {moduleChoisi ? (
          <AideModule module={moduleChoisi} onOuvrir={() => onOuvrirModule(moduleChoisi.id)} />
        ) : (
          <PriseEnMain />
        )}
      </section>
    </main>
  );
}
