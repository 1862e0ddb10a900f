// The offline way between two installations: export a sync package here,
// import one made elsewhere; conflicts go to the shell's dialog.
import { useState } from "react";
import { sauverTexte } from "../documents/sauverFichier";
import { useShell } from "../socle/ContexteShell";
import { exporterPaquetSync, importerPaquetSync } from "../store/paquetSync";
import { BarreProgression } from "../socle/BarreProgression";

export function CartePaquetsSync() {
  const { compte, annoncerEquipe, ajouterConflits, recompter } = useShell();
  const [enCours, setEnCours] = useState(false);
  const [avancement, setAvancement] = useState<{ faites: number; total: number } | null>(null);

  async function exporter() {
    setEnCours(true);
    try {
      annoncerEquipe((await exporterPaquetSync(sauverTexte)).message);
    } catch {
      annoncerEquipe("L'export du paquet a échoué : la base locale n'a pas répondu. Réessayez.");
    } finally {
      setEnCours(false);
    }
  }

  async function importer(fichier: File) {
    setEnCours(true);
    setAvancement({ faites: 0, total: 0 });
    try {
      const resultat = await importerPaquetSync(fichier, compte.identifiant, (faites, total) => setAvancement({ faites, total }));
      await recompter();
      if (resultat.ok) ajouterConflits(resultat.conflits);
      annoncerEquipe(resultat.message);
    } finally {
      setAvancement(null);
      setEnCours(false);
    }
  }

  return (
    <section className="veldor-panneau veldor-paquets-sync" aria-labelledby="veldor-paquets-sync-titre">
      <h2 id="veldor-paquets-sync-titre" className="veldor-panneau-titre">
        Paquets de synchronisation hors ligne
      </h2>
      <div className="veldor-actions">
        <button type="button" className="veldor-action" disabled={enCours} onClick={() => void exporter()}>
          Exporter paquet sync (.json)
        </button>
        <label className="veldor-action veldor-action-fichier" aria-disabled={enCours}>
          Importer paquet sync (.json)
          <input
            type="file"
            accept="application/json"
            disabled={enCours}
            onChange={(evenement) => {
              const fichier = evenement.target.files?.[0];
              // Emptied at once, so that the same file can be chosen again.
              evenement.target.value = "";
              if (fichier) void importer(fichier);
            }}
          />
        </label>
      </div>
      {avancement && <BarreProgression libelle="Import du paquet" {...avancement} />}
    </section>
  );
}
