// The dashboard: the organisation, the session, the counts and the way into the five modules.
import { useState } from "react";
import { libelleRole } from "../access/roles";
import { catalogueModules, paysParCode } from "../catalogue";
import { genererExemples } from "../store/exemples";
import { useShell } from "../socle/ContexteShell";
import { CarteAvancement } from "./CarteAvancement";
import { CarteEcheances } from "./CarteEcheances";
import { Icone } from "../socle/Icone";
import { totalFiches } from "../socle/comptage";
import { MessageErreur } from "../socle/MessageErreur";
import { usePartage } from "../sharing/ContextePartage";

function ChargementExemples() {
  const { compte, recompter } = useShell();
  const [enCours, setEnCours] = useState(false);
  const [erreur, setErreur] = useState("");

  async function charger() {
    setEnCours(true);
    setErreur("");
    try {
      await genererExemples(compte.identifiant);
      await recompter();
    } catch {
      setErreur("Les exemples n'ont pas pu être créés : la base locale n'a pas répondu. Réessayez.");
    } finally {
      setEnCours(false);
    }
  }

  return (
    <>
      <button type="button" className="veldor-action veldor-action-primaire" disabled={enCours} onClick={() => void charger()}>
        {enCours ? "Chargement des exemples..." : "Charger des exemples (5 modules)"}
      </button>
      <MessageErreur texte={erreur} />
    </>
  );
}

export function EcranAccueil() {
  const { structure, compte, droits, invite, nombres, tablesAccueil, telephone, ouvrirEcran, ouvrirModule, recompter } = useShell();
  const { sessionInvite } = usePartage();
  const total = totalFiches(nombres);
  const pays = paysParCode(structure.paysCode).nom;
  const session = `${compte.nom_complet} (${libelleRole(compte.role)})`;

  return (
    <section className="veldor-ecran veldor-accueil" aria-labelledby="veldor-accueil-titre">
      <div className="veldor-ecran-entete">
        <div>
          <h1 id="veldor-accueil-titre" className="veldor-ecran-titre">
            Tableau de bord — {structure.nomOrganisme}
          </h1>
          {telephone ? (
            <p className="veldor-accueil-puces">
              <span className="veldor-puce">
                {pays} · {structure.devise}
              </span>
              <span className="veldor-puce">{session}</span>
            </p>
          ) : (
            <p className="veldor-texte-secondaire">
              {pays} · {structure.devise} · Session : <strong>{compte.nom_complet}</strong> ({libelleRole(compte.role)})
            </p>
          )}
        </div>
        <div className="veldor-actions">
          {total === 0 && !invite && droits.peutEcrire && <ChargementExemples />}
          <button type="button" className="veldor-action" onClick={() => ouvrirEcran("aide")}>
            <Icone nom="aide" />
            Guide interactif
          </button>
        </div>
      </div>

      <div className="veldor-indicateurs">
        <div className="veldor-indicateur">
          <span className="veldor-indicateur-libelle">Total enregistrements</span>
          <strong className="veldor-indicateur-valeur" data-testid="total-enregistrements">
            {total}
          </strong>
        </div>
        <div className="veldor-indicateur">
          <span className="veldor-indicateur-libelle">Modules intégrés</span>
          <strong className="veldor-indicateur-valeur">{catalogueModules.length}</strong>
        </div>
        {invite && (
          <div className="veldor-indicateur">
            <span className="veldor-indicateur-libelle">Mode collaborateur</span>
            <strong className="veldor-indicateur-valeur veldor-indicateur-texte">{sessionInvite.enLigne ? "Wi-Fi synchronisé" : "Hors ligne"}</strong>
          </div>
        )}
      </div>

      <h2 className="veldor-accueil-sous-titre">Accès rapide aux cinq modules</h2>
      <div className="veldor-acces-rapide">
        {catalogueModules.map((module) => (
          <button key={module.id} type="button" className="veldor-acces-module" onClick={() => ouvrirModule(module.id)}>
            <span className="veldor-acces-module-nom">
              <Icone nom={module.icone} />
              {telephone ? module.nomCourt : module.nom}
            </span>
            <span className="veldor-badge veldor-badge-gris">{nombres[module.id] ?? 0}</span>
          </button>
        ))}
      </div>

      <CarteEcheances
        tables={tablesAccueil}
        structure={structure}
        utilisateur={compte.identifiant}
        peutEcrire={droits.peutEcrire}
        envoyer={invite ? sessionInvite.mutation : undefined}
        onOuvrir={ouvrirModule}
        onRelancee={() => void recompter()}
      />

      <CarteAvancement tables={tablesAccueil} telephone={telephone} onOuvrirModule={ouvrirModule} />
    </section>
  );
}
