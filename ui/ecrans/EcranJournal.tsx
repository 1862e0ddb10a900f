import { useState } from "react";
import { verifierJournal } from "../store/journal";
import type { EntreesEcranJournal } from "../socle/entreesEcrans";
import { empreinteCourte, horodatageAffiche, messageVerification } from "./journal";
import "./ecrans.css";

/** The latest journal entries as read on opening, and the check of the whole chain. */
export function EcranJournal({ entrees }: EntreesEcranJournal) {
  const [resultat, setResultat] = useState("");
  const [enCours, setEnCours] = useState(false);

  async function verifier() {
    setEnCours(true);
    try {
      setResultat(messageVerification(await verifierJournal()));
    } catch {
      setResultat("Vérification impossible : le journal n'a pas pu être lu.");
    } finally {
      setEnCours(false);
    }
  }

  return (
    <main className="veldor-ecran veldor-journal">
      <div className="veldor-ecran-entete">
        <h1 className="veldor-ecran-titre">
          Journal d'audit chaîné <span className="veldor-nowrap">(SHA-256)</span>
        </h1>
        <button type="button" className="veldor-action veldor-action-primaire" disabled={enCours} onClick={() => void verifier()}>
          Vérifier l'intégrité SHA-256
        </button>
      </div>
      {resultat !== "" && (
        <p className="veldor-panneau veldor-message" role="status">
          {resultat}
        </p>
      )}
      <div className="veldor-panneau veldor-tableau-defilant" tabIndex={0} role="region" aria-label="Entrées du journal">
        <table className="veldor-tableau-journal">
          <thead>
            <tr>
              <th scope="col">Horodatage UTC</th>
              <th scope="col">Utilisateur</th>
              <th scope="col">Action</th>
              <th scope="col">Cible</th>
              <th scope="col">Empreinte</th>
            </tr>
          </thead>
          <tbody>
            {entrees.length === 0 && (
              <tr>
                <td colSpan={5} className="veldor-texte-secondaire">
                  Aucune entrée dans le journal.
                </td>
              </tr>
            )}
            {entrees.map((entree) => (
              <tr key={entree.id}>
                <td className="veldor-nowrap">{horodatageAffiche(entree.horodatage)}</td>
                <td>{entree.utilisateur}</td>
                <td>{entree.action}</td>
                <td>{entree.cible}</td>
                <td>
                  <code>{empreinteCourte(entree.hash_courant)}</code>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </main>
  );
}
