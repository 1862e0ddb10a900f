// The backup dialog of the settings screen: the pass phrase, then the export
// or the restore of the file already read. Errors stay in the dialog; the
// outcome goes to the screen's message.
import { useId, useRef, useState } from "react";
import { usePiegeFocus } from "../accessibilite/focus";
import { ouvrirEnregistrementParMorceaux } from "../documents/sauverFichier";
import { exporterSauvegarde, restaurerFichierSauvegarde } from "../store/sauvegarde";
import { BarreProgression } from "../socle/BarreProgression";
import type { DialogueSauvegarde as EtatDialogue } from "../socle/ContexteShell";
import { useShell } from "../socle/ContexteShell";
import { fusionnerStructure, type Structure } from "../socle/structure";
import "./dialogueSauvegarde.css";

const LONGUEUR_MIN_PHRASE = 6;

const textes = {
  export: { titre: "Exporter une sauvegarde chiffrée", confirmer: "Chiffrer et enregistrer" },
  import: { titre: "Restaurer une sauvegarde chiffrée", confirmer: "Déchiffrer et restaurer" },
} as const;

interface ProprietesDialogueSauvegarde {
  dialogue: EtatDialogue;
  annoncer: (message: string) => void;
  onStructureChange: (structure: Structure) => void;
}

export function DialogueSauvegarde({ dialogue, annoncer, onStructureChange }: ProprietesDialogueSauvegarde) {
  const { structure, compte, recompter, changerDialogueSauvegarde } = useShell();
  const [phrase, setPhrase] = useState("");
  const [erreur, setErreur] = useState("");
  const [avancement, setAvancement] = useState<{ faites: number; total: number } | null>(null);
  const idPhrase = useId();
  const idTitre = useId();
  const refDialogue = useRef<HTMLFormElement>(null);
  const { enCours, mode } = dialogue;

  const fermer = () => {
    if (!enCours) changerDialogueSauvegarde(null);
  };
  usePiegeFocus(refDialogue, { onEchap: fermer });

  async function confirmer() {
    if (enCours) return;
    if (phrase.length < LONGUEUR_MIN_PHRASE) {
      setErreur("La phrase secrète doit contenir au moins 6 caractères.");
      return;
    }
    setErreur("");
    changerDialogueSauvegarde({ ...dialogue, enCours: true });
    try {
      annoncer(mode === "export" ? await exporter() : await restaurer());
      changerDialogueSauvegarde(null);
    } catch (raison) {
      setAvancement(null);
      setErreur(texteErreur(raison));
      changerDialogueSauvegarde({ ...dialogue, enCours: false });
    }
  }

  async function exporter(): Promise<string> {
    return (await exporterSauvegarde(phrase, structure, ouvrirEnregistrementParMorceaux)).message;
  }

  async function restaurer(): Promise<string> {
    const resultat = await restaurerFichierSauvegarde(dialogue.fichier ?? "", phrase, compte.identifiant, (faites, total) =>
      setAvancement({ faites, total }),
    );
    if (resultat.structure) onStructureChange(fusionnerStructure(resultat.structure));
    await recompter();
    return `Sauvegarde restaurée : ${resultat.tablesRestaurees} module(s), ${resultat.lignesRestaurees} fiche(s).`;
  }

  function texteErreur(raison: unknown): string {
    if (mode === "import") return "Phrase secrète incorrecte ou fichier de sauvegarde invalide.";
    return raison instanceof Error && raison.message !== "" ? raison.message : "Échec de la sauvegarde.";
  }

  return (
    <div
      className="veldor-voile veldor-voile-modal veldor-no-print"
      onPointerDown={(evenement) => {
        if (evenement.target === evenement.currentTarget) fermer();
      }}
    >
      <form
        ref={refDialogue}
        className="veldor-dialogue veldor-dialogue-sauvegarde"
        role="dialog"
        aria-modal="true"
        aria-label="Sauvegarde chiffrée AES-256-GCM"
        aria-describedby={idTitre}
        onSubmit={(evenement) => {
          evenement.preventDefault();
          void confirmer();
        }}
      >
        <h2 id={idTitre} className="veldor-dialogue-titre">
          {textes[mode].titre}
        </h2>
        <p>Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.</p>
        <label className="veldor-champ" htmlFor={idPhrase}>
          <span>Phrase secrète *</span>
          <input
            id={idPhrase}
            className="veldor-saisie"
            type="password"
            autoComplete="off"
            placeholder="6 caractères minimum"
            value={phrase}
            disabled={enCours}
            onChange={(evenement) => {
              setPhrase(evenement.target.value);
              setErreur("");
            }}
          />
        </label>
        {erreur !== "" && (
          <p className="veldor-erreur" role="alert">
            {erreur}
          </p>
        )}
        {avancement && <BarreProgression libelle="Restauration" {...avancement} />}
        <div className="veldor-actions">
          <button type="button" className="veldor-action" disabled={enCours} onClick={fermer}>
            Annuler
          </button>
          <button type="submit" className="veldor-action veldor-action-primaire" disabled={enCours}>
            {textes[mode].confirmer}
          </button>
        </div>
      </form>
    </div>
  );
}
