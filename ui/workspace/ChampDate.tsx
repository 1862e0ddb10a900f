import { useEffect, useRef, useState, type MouseEvent } from "react";
import {
  controlerDateEnCours,
  dateDuJourFr,
  isoVersDateFr,
  masquerDateSaisie,
  MESSAGE_DATE_OBLIGATOIRE,
  presentationChamp,
  segmentDate,
  validerDateFr,
  type LargeurMobile,
} from "../catalogue";
import { Icone } from "../socle/Icone";
import { Calendrier } from "./Calendrier";
import { dateChoisie, jourInitial, type JourCalendrier } from "./calendrier";
import { attributsChampFormulaire, type ProfilLargeur } from "../disposition";
import "./champDate.css";
import "./formulaire.css";

export interface ProprietesChampDate {
  id: string;
  libelle: string;
  valeur: string;
  obligatoire?: boolean;
  /** An error from outside (the form's check), shown while the field has none of its own. */
  erreurExterne?: string;
  ratioPct?: number;
  profilLargeur?: ProfilLargeur;
  ligneIndex?: number;
  mobCol?: LargeurMobile;
  onChange: (texte: string) => void;
}

const DELAI_DOUBLE_TAP_MS = 320;

const isoDe = (texte: string): string => {
  const resultat = validerDateFr(texte);
  return resultat.valide ? resultat.iso : "";
};

/** Masked "JJ/MM/AAAA" input with a live check and a calendar. */
export function ChampDate(props: ProprietesChampDate) {
  const { id, libelle, valeur, obligatoire = false, erreurExterne, onChange } = props;
  const { ratioPct = 25, profilLargeur = "modere", ligneIndex = 0, mobCol = "full" } = props;
  const [erreur, setErreur] = useState<string | null>(null);
  const [jourActif, setJourActif] = useState<JourCalendrier | null>(null);
  const refChamp = useRef<HTMLDivElement>(null);
  const refSaisie = useRef<HTMLInputElement>(null);
  const refSysteme = useRef<HTMLInputElement>(null);
  const refBouton = useRef<HTMLButtonElement>(null);
  const dernierTap = useRef(0);
  const positionPremierClic = useRef(0);
  const ouvert = jourActif !== null;
  const fermer = () => setJourActif(null);

  useEffect(() => {
    if (!ouvert) return;
    const pressionDehors = (evenement: Event) => {
      // The dialog is modal: a press anywhere but in it closes it (its own button toggles it).
      const cible = evenement.target as Node;
      if (refChamp.current?.querySelector(".veldor-cal-popover")?.contains(cible) || refBouton.current?.contains(cible)) return;
      fermer();
    };
    document.addEventListener("pointerdown", pressionDehors);
    window.addEventListener("veldor-back-cal", fermer);
    return () => {
      document.removeEventListener("pointerdown", pressionDehors);
      window.removeEventListener("veldor-back-cal", fermer);
    };
  }, [ouvert]);

  const label = presentationChamp({ cle: id, libelle, type: "date", court: true }).label;
  const idErreur = `${id}-erreur`;
  const erreurAffichee = erreur ?? erreurExterne ?? null;

  /** A complete date from the calendar or the system picker: checked, handed on, kept in the hidden input. */
  const choisir = (texte: string) => {
    const resultat = validerDateFr(texte);
    setErreur(resultat.valide ? null : resultat.erreur);
    if (refSysteme.current) refSysteme.current.value = isoDe(texte);
    onChange(texte);
    fermer();
  };

  const saisir = (texte: string) => {
    const masque = masquerDateSaisie(texte);
    const controle = controlerDateEnCours(masque, obligatoire);
    setErreur(controle.valide ? null : controle.erreur);
    onChange(masque);
  };

  const quitterSaisie = () => {
    if (valeur.trim() === "") {
      setErreur(obligatoire ? MESSAGE_DATE_OBLIGATOIRE : null);
      return;
    }
    const resultat = validerDateFr(valeur);
    setErreur(resultat.valide ? null : resultat.erreur);
  };

  const selectionnerSegment = (position: number) => {
    const saisie = refSaisie.current;
    if (!saisie) return;
    const { debut, fin } = segmentDate(position);
    saisie.setSelectionRange(debut, Math.min(fin, saisie.value.length));
  };

  // The caret of the first click or tap: by the second one the browser may already have selected a whole word.
  const cliquer = (evenement: MouseEvent<HTMLInputElement>) => {
    const position = evenement.currentTarget.selectionStart ?? 0;
    const pointeur = (evenement.nativeEvent as PointerEvent).pointerType;
    if (!pointeur || pointeur === "mouse") {
      if (evenement.detail <= 1) positionPremierClic.current = position;
      return;
    }
    // A phone has no double click: two taps close together do the same.
    if (evenement.timeStamp - dernierTap.current < DELAI_DOUBLE_TAP_MS) {
      selectionnerSegment(positionPremierClic.current);
      dernierTap.current = 0;
      return;
    }
    positionPremierClic.current = position;
    dernierTap.current = evenement.timeStamp;
  };

  const basculerCalendrier = () => {
    if (ouvert) return fermer();
    if (refSysteme.current) refSysteme.current.value = isoDe(valeur);
    setJourActif(jourInitial(valeur));
  };

  const ouvrirSysteme = () => {
    const systeme = refSysteme.current;
    if (!systeme) return;
    try {
      systeme.showPicker();
    } catch {
      systeme.click();
    }
  };


  const jourMarque = ((): JourCalendrier | null => {
    const [annee, mois, jour] = isoDe(valeur).split("-").map(Number);
    return annee && mois && jour ? { annee, mois: mois - 1, jour } : null;
  })();

  const attributs = attributsChampFormulaire(
    { cle: id, profil: profilLargeur, poidsBase: 0, pourcentage: ratioPct, ligneIndex },
    mobCol,
    true,
  );

  return (
    <div ref={refChamp} className="veldor-field veldor-champ-date" {...attributs}>
      <label className="veldor-field-label" htmlFor={id}>
        {label}
        {obligatoire ? " *" : ""}
      </label>
      <div className="veldor-date-boite">
        <input
          ref={refSaisie}
          id={id}
          className="veldor-mod-input"
          type="text"
          placeholder="JJ/MM/AAAA"
          maxLength={10}
          inputMode="numeric"
          autoComplete="off"
          value={valeur}
          aria-invalid={erreurAffichee ? true : undefined}
          aria-describedby={erreurAffichee ? idErreur : undefined}
          onChange={(e) => saisir(e.target.value)}
          onBlur={quitterSaisie}
          onClick={cliquer}
          onDoubleClick={() => selectionnerSegment(positionPremierClic.current)}
        />
        <button
          ref={refBouton}
          type="button"
          className="veldor-date-bouton"
          title="Choisir dans le calendrier (sélection directe année / décennie)"
          aria-label={`Ouvrir le calendrier pour ${libelle}`}
          aria-expanded={ouvert}
          onClick={basculerCalendrier}
        >
          <Icone nom="calendrier" taille={18} />
        </button>
        <input
          ref={refSysteme}
          className="veldor-date-systeme"
          type="date"
          tabIndex={-1}
          aria-hidden="true"
          onChange={(e) => e.target.value && choisir(isoVersDateFr(e.target.value))}
        />
        {jourActif && (
          <Calendrier
            libelle={libelle}
            jour={jourActif}
            jourMarque={jourMarque}
            onDeplacer={setJourActif}
            onChoisir={(jour) => choisir(dateChoisie(jour.jour, jour))}
            onAujourdHui={() => choisir(dateDuJourFr())}
            onSysteme={ouvrirSysteme}
            onFermer={fermer}
          />
        )}
      </div>
      {erreurAffichee && (
        <p id={idErreur} className="veldor-field-erreur" role="alert">
          {erreurAffichee}
        </p>
      )}
    </div>
  );
}
