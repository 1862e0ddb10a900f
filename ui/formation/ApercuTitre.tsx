// Preview of a certificate or of the diploma, and its official PDF.
import { useRef, type ReactNode } from "react";
import { usePiegeFocus } from "../accessibilite/focus";
import { IDENTITE_TITRES } from "../documents/identiteTitres";
import { Icone } from "../socle/Icone";
import { NOM_APPLICATION } from "../socle/identite";
import type { TitreAffiche } from "./progression";

interface ProprietesApercuTitre {
  titre: TitreAffiche;
  apprenant: string;
  enCours: boolean;
  onTelecharger: () => void;
  onFermer: () => void;
  /** The screen's message card, shown here while the preview covers the screen. */
  message: ReactNode;
}

function declaration(titre: TitreAffiche, apprenant: string): string {
  const editeur = IDENTITE_TITRES.nomEditeur;
  return titre.typeTitre === "diplome"
    ? `${editeur} certifie que ${apprenant} a réussi l'intégralité des 5 modules de formation à l'utilisation de ${NOM_APPLICATION}.`
    : `${editeur} certifie que ${apprenant} a réussi le module « ${titre.moduleNom ?? ""} » de ${NOM_APPLICATION} avec la note vérifiée de ${titre.note ?? 0}/20.`;
}

export function ApercuTitre({ titre, apprenant, enCours, onTelecharger, onFermer, message }: ProprietesApercuTitre) {
  const refBoite = useRef<HTMLDivElement>(null);
  const diplome = titre.typeTitre === "diplome";
  const identite = IDENTITE_TITRES;

  usePiegeFocus(refBoite, { onEchap: onFermer, focusInitial: () => refBoite.current });

  return (
    <div className="veldor-voile veldor-voile-modal veldor-no-print">
      <div
        ref={refBoite}
        className="veldor-dialogue veldor-formation-titre-dialogue"
        role="dialog"
        aria-modal="true"
        aria-label="Titre officiel VELDOR"
        tabIndex={-1}
      >
        <div className="veldor-formation-titre-barre">
          <h2 className="veldor-dialogue-titre">{diplome ? "Diplôme officiel VELDOR" : "Certificat de réussite VELDOR"}</h2>
          <button type="button" className="veldor-action" onClick={onFermer}>
            <Icone nom="fermer" taille={18} />
            Fermer
          </button>
        </div>
        <div className="veldor-formation-feuille" aria-label="Aperçu du titre">
          <div className="veldor-formation-bande" />
          <div className="veldor-formation-entete">
            <div>
              <div className="veldor-formation-editeur">{identite.nomEditeur}</div>
              <div className="veldor-formation-slogan">{identite.slogan}</div>
              <div className="veldor-formation-contact">WhatsApp officiel : {identite.numeroSupport}</div>
            </div>
            <img className="veldor-formation-logo" src={identite.logo} alt={`Logo ${identite.nomEditeur}`} />
            <div className="veldor-formation-references">
              <div>
                <strong>Réf. :</strong> {titre.reference}
              </div>
              <div>Réussite : {titre.dateReussite}</div>
              <div>Délivré le : {titre.dateDelivrance}</div>
            </div>
          </div>
          <h3 className="veldor-formation-intitule">
            {diplome ? "DIPLÔME OFFICIEL VELDOR DE FIN DE FORMATION" : "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE"}
          </h3>
          <p className="veldor-formation-apprenant">{apprenant}</p>
          <p className="veldor-formation-declaration">{declaration(titre, apprenant)}</p>
          <div className="veldor-formation-signature">
            <div className="veldor-formation-lieu">
              Fait à {identite.villeDelivrance}, le {titre.dateDelivrance}
            </div>
            <div className="veldor-formation-pour">POUR {identite.nomEditeur}</div>
            <div className="veldor-formation-fonction">{identite.fonctionSignataire}</div>
            <div className="veldor-formation-images">
              <img src={identite.signature} alt="Signature de l'éditeur" />
              <img src={identite.cachet} alt="Cachet de l'éditeur" />
            </div>
            <div className="veldor-formation-filet" />
            <div className="veldor-formation-signataire">{identite.nomSignataire}</div>
          </div>
        </div>
        {message}
        <div className="veldor-actions">
          <button type="button" className="veldor-action veldor-action-primaire" disabled={enCours} onClick={onTelecharger}>
            <Icone nom="exporter" taille={18} />
            Télécharger en PDF officiel
          </button>
        </div>
      </div>
    </div>
  );
}
