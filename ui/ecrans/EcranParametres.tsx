import { useState } from "react";
import { droitsDuRole } from "../access/roles";
import { useShell } from "../socle/ContexteShell";
import { pontPresent } from "../socle/pontNatif";
import type { EntreesEcranParametres } from "../socle/entreesEcrans";
import { CarteAffichage } from "./CarteAffichage";
import { CarteIdentite } from "./CarteIdentite";
import { CarteOrientation } from "./CarteOrientation";
import { CarteRappels } from "./CarteRappels";
import { CarteRelances } from "./CarteRelances";
import type { Enregistreur } from "./CarteParametres";
import { CarteVisuels } from "./CarteVisuels";
import { DialogueSauvegarde } from "./DialogueSauvegarde";
import "./ecrans.css";

const rubriques = [
  { id: "param-identite", libelle: "Identité" },
  { id: "param-visuels", libelle: "Visuels A4" },
  { id: "param-orientation", libelle: "Orientation" },
  { id: "param-relances", libelle: "Relances" },
  { id: "param-rappels", libelle: "Rappels", bureauSeulement: true },
  { id: "param-affichage", libelle: "Affichage" },
] as const;

/** Organisation identity, document visuals and orientations, form display and sample records. */
export function EcranParametres(entrees: EntreesEcranParametres) {
  const [message, setMessage] = useState("");
  const { dialogueSauvegarde } = useShell();
  // The reminders are the desktop's: a browser has no notification to send.
  const bureau = pontPresent();
  if (!droitsDuRole(entrees.compte.role).peutGererParametres) return null;

  const enregistrer: Enregistreur = async (structure, texte) => {
    try {
      setMessage((await entrees.enregistrerStructure(structure, texte)).message);
    } catch {
      setMessage("L'enregistrement des paramètres a échoué. Réessayez.");
    }
  };

  return (
    <main className="veldor-ecran veldor-parametres">
      <h1 className="veldor-ecran-titre veldor-hide-phone">Paramètres</h1>
      {entrees.telephone && (
        <nav className="veldor-parametres-rubriques" aria-label="Rubriques des paramètres">
          {rubriques.filter((rubrique) => bureau || !("bureauSeulement" in rubrique)).map((rubrique) => (
            <a
              key={rubrique.id}
              href={`#${rubrique.id}`}
              onClick={(evenement) => {
                // Scroll without touching the address, which the shell does not use for navigation.
                evenement.preventDefault();
                document.getElementById(rubrique.id)?.scrollIntoView({ behavior: "smooth", block: "start" });
              }}
            >
              {rubrique.libelle}
            </a>
          ))}
        </nav>
      )}
      {message !== "" && (
        <div className="veldor-panneau veldor-message" role="status">
          <p>{message}</p>
          <button type="button" className="veldor-action" onClick={() => setMessage("")}>
            Fermer
          </button>
        </div>
      )}
      <CarteIdentite structure={entrees.structure} onStructureChange={entrees.onStructureChange} enregistrer={enregistrer} />
      <CarteVisuels structure={entrees.structure} enregistrer={enregistrer} annoncer={setMessage} />
      <CarteOrientation annoncer={setMessage} />
      <CarteRelances structure={entrees.structure} enregistrer={enregistrer} />
      {bureau && <CarteRappels annoncer={setMessage} />}
      <CarteAffichage entrees={entrees} annoncer={setMessage} />
      {dialogueSauvegarde && (
        <DialogueSauvegarde
          dialogue={dialogueSauvegarde}
          annoncer={setMessage}
          onStructureChange={entrees.onStructureChange}
        />
      )}
    </main>
  );
}
