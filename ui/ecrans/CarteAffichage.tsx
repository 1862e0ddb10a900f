import { useId, useState } from "react";
import { effacerExemples, genererExemples } from "../store/exemples";
import { useShell } from "../socle/ContexteShell";
import type { EntreesEcranParametres } from "../socle/entreesEcrans";
import { affichageFormulaireParDefaut, ESPACEMENT_LIBELLE, HAUTEUR_CHAMP } from "../socle/preferences/affichageFormulaire";
import { CarteParametres } from "./CarteParametres";
import { ChampSaisie } from "./Champs";
import { textesAffichage } from "./parametres";

const curseurs = [
  { cle: "hauteurChampPx", bornes: HAUTEUR_CHAMP, texte: "hauteur" },
  { cle: "espacementLibellePx", bornes: ESPACEMENT_LIBELLE, texte: "ecart" },
] as const;

interface ProprietesCarteAffichage {
  entrees: EntreesEcranParametres;
  annoncer: (message: string) => void;
}

/** Form field sizes with a live preview, and the sample records. */
export function CarteAffichage({ entrees, annoncer }: ProprietesCarteAffichage) {
  const { affichageFormulaire: affichage, onAffichageFormulaireChange, telephone, compte, recompter } = entrees;
  const [exemplesEnCours, setExemplesEnCours] = useState(false);
  const textes = textesAffichage(telephone);
  const id = useId();
  const { changerDialogueSauvegarde } = useShell();

  async function choisirSauvegarde(champ: HTMLInputElement) {
    const fichier = champ.files?.[0];
    // Emptied at once, so that the same file can be chosen again.
    champ.value = "";
    if (!fichier) return;
    changerDialogueSauvegarde({ mode: "import", fichier, enCours: false });
  }

  async function traiterExemples(operation: typeof genererExemples, message: (n: number) => string) {
    setExemplesEnCours(true);
    try {
      const nombre = await operation(compte.identifiant);
      await recompter();
      annoncer(message(nombre));
    } catch {
      annoncer("L'opération sur les exemples a échoué : la base locale n'a pas répondu. Réessayez.");
    } finally {
      setExemplesEnCours(false);
    }
  }

  return (
    <CarteParametres id="param-affichage" titre="Affichage des formulaires, sauvegardes chiffrées et exemples">
      <div className="veldor-affichage">
        <div className="veldor-formulaire">
          {curseurs.map(({ cle, bornes, texte }) => (
            <ChampSaisie key={cle} id={`${id}-${cle}`} libelle={textes[texte](affichage[cle])}>
              <input
                id={`${id}-${cle}`}
                type="range"
                min={bornes.min}
                max={bornes.max}
                value={affichage[cle]}
                onChange={(e) => onAffichageFormulaireChange({ ...affichage, [cle]: Number(e.target.value) })}
              />
            </ChampSaisie>
          ))}
        </div>
        <div className="veldor-apercu-affichage">
          <p className="veldor-apercu-titre">Aperçu immédiat (mémorisé pour votre compte)</p>
          <ChampSaisie id={`${id}-exemple`} libelle="Exemple de libellé">
            <input id={`${id}-exemple`} className="veldor-saisie" readOnly value={textes.exemple} />
          </ChampSaisie>
        </div>
      </div>
      <div className="veldor-actions">
        <button type="button" className="veldor-action" onClick={() => onAffichageFormulaireChange(affichageFormulaireParDefaut())}>
          {textes.retablir}
        </button>
        <button
          type="button"
          className="veldor-action"
          onClick={() => changerDialogueSauvegarde({ mode: "export", fichier: null, enCours: false })}
        >
          Exporter sauvegarde AES-256-GCM
        </button>
        <label className="veldor-action veldor-action-fichier">
          Restaurer sauvegarde
          <input type="file" accept="application/json,.json" onChange={(e) => void choisirSauvegarde(e.target)} />
        </label>
        <button
          type="button"
          className="veldor-action"
          disabled={exemplesEnCours}
          onClick={() => void traiterExemples(genererExemples, (n) => `${n} exemples créés.`)}
        >
          Générer des exemples
        </button>
        <button
          type="button"
          className="veldor-action veldor-action-destructive"
          disabled={exemplesEnCours}
          onClick={() =>
            void traiterExemples(effacerExemples, (n) => `${n} exemples supprimés (vos fiches réelles sont préservées).`)
          }
        >
          Effacer les exemples
        </button>
      </div>
    </CarteParametres>
  );
}
