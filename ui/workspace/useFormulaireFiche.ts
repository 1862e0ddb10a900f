import { useMemo, useRef, useState } from "react";
import {
  appliquerCalculs,
  catalogueModules,
  valeursInitiales,
  type DefinitionChamp,
  type DefinitionModule,
  type Fiche,
  type ValeursFiche,
} from "../catalogue";
import { ecrireBrouillon, fusionnerBrouillon, lireBrouillon, retirerBrouillon } from "./brouillon";
import { libelleFiche } from "../disposition";
import type { ResultatEcriture } from "./ecritureFiche";
import { REFUS } from "./textes";
import { erreurCreationRapide, erreursApresSaisie, validerFiche } from "./validation";

export interface EtatCreationRapide {
  /** The reference field of the main form that receives the new record. */
  cleChamp: string;
  module: DefinitionModule;
  valeurs: ValeursFiche;
  erreur: string;
}

export interface ParametresFormulaire {
  config: DefinitionModule;
  modeFormation: boolean;
  peutEcrire: boolean;
  /** Writes a record into a table, through the store or as a guest mutation. */
  ecrire: (table: string, valeurs: ValeursFiche, versionBase?: number) => Promise<ResultatEcriture>;
  signaler: (message: string) => void;
  /** A successful save: the record as stored and the message to show. */
  onEnregistre: (record: Fiche, message: string) => void;
  /** The master device refused an edit made on an older version. */
  onConflit: () => void;
  /** Leaves the form for the list without saving. */
  onQuitter: () => void;
  /** Data written outside the form (a quick creation). */
  onDonneesEcrites: () => void;
}

const messageRefus = (resultat: ResultatEcriture, defaut: string): string => resultat.message || defaut;

/** Values, checks, draft, leave confirmation and quick creation of the record form. */
export function useFormulaireFiche(parametres: ParametresFormulaire) {
  const { config, modeFormation, peutEcrire, ecrire, signaler } = parametres;
  const [valeurs, setValeurs] = useState<ValeursFiche>({});
  const [idEdition, setIdEdition] = useState<string | null>(null);
  const [versionBase, setVersionBase] = useState(1);
  const [erreurs, setErreurs] = useState<Record<string, string>>({});
  const [modifie, setModifie] = useState(false);
  const [confirmationQuitter, setConfirmationQuitter] = useState(false);
  const [creationRapide, setCreationRapide] = useState<EtatCreationRapide | null>(null);
  // A second click while the first write is on its way must not write twice.
  const enCours = useRef(false);

  const valeursCalculees = useMemo(() => appliquerCalculs(config, valeurs), [config, valeurs]);

  const reinitialiser = () => {
    setIdEdition(null);
    setErreurs({});
    setModifie(false);
    setConfirmationQuitter(false);
    setCreationRapide(null);
  };

  const ouvrirNouveau = (): boolean => {
    if (!peutEcrire) {
      signaler(REFUS.creation);
      return false;
    }
    reinitialiser();
    setValeurs(fusionnerBrouillon(valeursInitiales(config), lireBrouillon(config.id, modeFormation)));
    return true;
  };

  const ouvrirEdition = (fiche: Fiche): boolean => {
    if (!peutEcrire) {
      signaler(REFUS.modification);
      return false;
    }
    reinitialiser();
    const edition: ValeursFiche = { id: fiche.id };
    for (const champ of config.champs) edition[champ.cle] = fiche[champ.cle] ?? "";
    setValeurs(edition);
    setIdEdition(fiche.id);
    setVersionBase(Number(fiche.version_enregistrement) || 1);
    return true;
  };

  const changer = (cle: string, valeur: unknown) => {
    setModifie(true);
    setValeurs((avant) => {
      const apres = { ...avant, [cle]: valeur };
      if (idEdition === null) ecrireBrouillon(config.id, modeFormation, apres);
      return apres;
    });
    setErreurs((avant) => erreursApresSaisie(config, avant, cle, valeur));
  };

  const enregistrer = async (): Promise<void> => {
    if (!peutEcrire) return signaler(REFUS.enregistrement);
    const trouvees = validerFiche(config, valeursCalculees);
    setErreurs(trouvees);
    if (Object.keys(trouvees).length > 0) return setConfirmationQuitter(false);
    if (enCours.current) return;
    enCours.current = true;
    const record: ValeursFiche = { ...valeursCalculees, est_exemple: false };
    if (idEdition !== null) record.id = idEdition;
    try {
      const resultat = await ecrire(config.table, record, idEdition === null ? undefined : versionBase);
      if (!resultat.ok || !resultat.record) {
        setConfirmationQuitter(false);
        signaler(messageRefus(resultat, "Enregistrement non appliqué."));
        if (resultat.conflit) {
          reinitialiser();
          parametres.onConflit();
        }
        return;
      }
      if (idEdition === null) retirerBrouillon(config.id, modeFormation);
      const message = resultat.message || (idEdition === null ? "Enregistrement créé avec succès." : "Modifications enregistrées.");
      reinitialiser();
      parametres.onEnregistre(resultat.record as Fiche, message);
    } finally {
      enCours.current = false;
    }
  };

  /** Every way out of the form: asks first when something was typed. */
  const demanderSortie = () => {
    if (modifie) return setConfirmationQuitter(true);
    reinitialiser();
    parametres.onQuitter();
  };

  /** Leaves without saving; a new record's draft stays for the next "+". */
  const abandonner = () => {
    reinitialiser();
    parametres.onQuitter();
  };

  const ouvrirCreationRapide = (champ: DefinitionChamp) => {
    const cible = catalogueModules.find((module) => module.table === champ.reference);
    if (!peutEcrire || !cible) return;
    setCreationRapide({ cleChamp: champ.cle, module: cible, valeurs: valeursInitiales(cible), erreur: "" });
  };

  const changerCreationRapide = (cle: string, valeur: unknown) =>
    setCreationRapide((avant) => avant && { ...avant, valeurs: { ...avant.valeurs, [cle]: valeur } });

  const creerEtSelectionner = async (): Promise<void> => {
    if (!creationRapide) return;
    const { module, cleChamp } = creationRapide;
    const erreur = peutEcrire ? erreurCreationRapide(module, creationRapide.valeurs) : REFUS.creationRapide;
    if (erreur) return setCreationRapide({ ...creationRapide, erreur });
    if (enCours.current) return;
    enCours.current = true;
    try {
      const record = { ...appliquerCalculs(module, creationRapide.valeurs), est_exemple: false };
      const resultat = await ecrire(module.table, record);
      if (!resultat.ok || !resultat.record) {
        return setCreationRapide({ ...creationRapide, erreur: messageRefus(resultat, "Création rapide refusée.") });
      }
      const libelle = libelleFiche(resultat.record);
      changer(cleChamp, libelle);
      setCreationRapide(null);
      parametres.onDonneesEcrites();
      signaler(resultat.message || `${module.objetCentral} « ${libelle} » créé et sélectionné.`);
    } finally {
      enCours.current = false;
    }
  };

  return {
    valeurs: valeursCalculees,
    enEdition: idEdition !== null,
    idEdition,
    erreurs,
    modifie,
    confirmationQuitter,
    creationRapide,
    ouvrirNouveau,
    ouvrirEdition,
    changer,
    enregistrer,
    demanderSortie,
    abandonner,
    continuerSaisie: () => setConfirmationQuitter(false),
    ouvrirCreationRapide,
    changerCreationRapide,
    fermerCreationRapide: () => setCreationRapide(null),
    creerEtSelectionner,
  };
}

export type FormulaireFicheEtat = ReturnType<typeof useFormulaireFiche>;
