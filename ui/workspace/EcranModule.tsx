// The screen's style sheets go first: the viewer's and the form's rules come later and refine them.
import "../socle/boutons.css";
import "./ecranModule.css";
import { VisualiseurDocument } from "../documents/VisualiseurDocument";
import { useDeferredValue, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { useFocusTitreVue } from "../accessibilite/focus";
import { droitsDuRole } from "../access/roles";
import type { Fiche, ValeursFiche } from "../catalogue";
import { EVENEMENT_DONNEES_TIREES, type DemandeMutationInvite, type EntreesEcranModule, type VueModule } from "../socle/entreesEcrans";
import { BarreContexteModule } from "./BarreContexteModule";
import { CarteMessage } from "./CarteMessage";
import { chargerListes, SANS_PIECES_JOINTES, type ListesModule } from "./chargement";
import { exporterCsv, importerCsv } from "./csv";
import { DialogueSuppression } from "./DialogueSuppression";
import { libelleFiche, nombreReglages } from "../disposition";
import { ecrireFicheModule, supprimerFichesModule, type ContexteEcriture } from "./ecritureFiche";
import { EnteteModule } from "./EnteteModule";
import { lireEtatVue, memoriserEtatVue } from "./etatVue";
import { FeuilleActions } from "./FeuilleActions";
import { FicheDetail } from "./FicheDetail";
import { FormulaireFiche } from "./FormulaireFiche";
import { PiecesJointes } from "./PiecesJointes";
import { PiecesJointesInvite } from "./PiecesJointesInvite";
import { filtrerFiches, preparerRechercheEnAttente, TOUS_LES_STATUTS } from "./recherche";
import { libelleCompteur, libelleSelection, REFUS, titreBarreContexte, titreVue, type VueEcranModule } from "./textes";
import { basculerTri, retrierFiches, type EtatTri, type TriPrecedent } from "./tri";
import { useActionsDocuments } from "./useActionsDocuments";
import { useFenetreLignes } from "./useFenetreLignes";
import { useAlignement } from "./useAlignement";
import { useFormulaireFiche } from "./useFormulaireFiche";
import { useStable } from "../socle/useStable";
import { useTelephone } from "./useTelephone";
import { VueListe } from "./VueListe";
import { partagerFicheWhatsApp } from "./whatsapp";

export type ProprietesEcranModule = Omit<EntreesEcranModule, "onVueChange"> & {
  /** Receives the view and its title; a handler that reads only the view fits too. */
  onVueChange: (vue: VueModule, titre: string) => void;
};

interface DemandeSuppression {
  ids: string[];
  libelle: string;
}

const texteErreur = (erreur: unknown): string => (erreur instanceof Error ? erreur.message : String(erreur));

/** The module screen. Entering another module, or training mode, starts it afresh. */
export function EcranModule(props: ProprietesEcranModule) {
  return <EcranModuleOuvert key={`${props.config.id}-${props.modeFormation}`} {...props} />;
}

function EcranModuleOuvert(props: ProprietesEcranModule) {
  const { config, utilisateur, devise, modeFormation, tablesExternes, onMutationExterne, piecesExternes, onEnvoiPiece, refusEnvoiExterne } = props;
  const droits = droitsDuRole(props.role || "proprietaire");
  const [etatInitial] = useState(() => lireEtatVue(config));
  const [vue, setVue] = useState<VueEcranModule>("liste");
  const [listes, setListes] = useState<ListesModule>({ fiches: [], references: {}, piecesJointes: SANS_PIECES_JOINTES });
  const [chargement, setChargement] = useState(true);
  const [versionListes, setVersionListes] = useState(0);
  const [recherche, setRecherche] = useState(etatInitial.recherche);
  const [filtreStatut, setFiltreStatut] = useState(etatInitial.filtreStatut);
  const [tri, setTri] = useState<EtatTri>({ colonne: etatInitial.triColonne, sens: etatInitial.triSens });
  const [selection, setSelection] = useState<ReadonlySet<string>>(() => new Set());
  const [ficheOuverte, setFicheOuverte] = useState<Fiche | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const [suppression, setSuppression] = useState<DemandeSuppression | null>(null);
  const [feuille, setFeuille] = useState<Fiche | null>(null);
  const [menuOutils, setMenuOutils] = useState(false);
  const alignement = useAlignement(config.id);
  const telephone = useTelephone();
  const documents = useActionsDocuments({
    config,
    structure: props.structure,
    devise,
    preferences: alignement.preferences,
    message,
    signaler: setMessage,
  });
  const scrollY = useRef(etatInitial.scrollY);
  const ficheAOuvrir = useRef(props.ficheInitiale);
  const suppressionEnCours = useRef(false);

  // Which reading of the lists was asked for last, and which one is shown.
  const versionDemandee = useRef(0);
  const versionLue = useRef(0);
  const recharger = () => {
    versionDemandee.current += 1;
    setVersionListes(versionDemandee.current);
  };
  // Guests' changes written into the store by the owner's pull cycle: the
  // reading they ask for reads again only the records written since the one shown.
  const versionApresTirage = useRef(0);
  const lecturesMontrees = useRef<ListesModule["lectures"]>(undefined);
  const relireApresTirage = useRef(recharger);
  useEffect(() => {
    const relire = () => {
      relireApresTirage.current();
      versionApresTirage.current = versionDemandee.current;
    };
    window.addEventListener(EVENEMENT_DONNEES_TIREES, relire);
    return () => window.removeEventListener(EVENEMENT_DONNEES_TIREES, relire);
  }, []);

  // Training records stay on this device, so a guest in training mode reads its own store.
  const externes = modeFormation ? undefined : tablesExternes;
  // Another module, the training mode or a guest's tables give other lists.
  const source = useMemo(() => ({ config, modeFormation, externes }), [config, modeFormation, externes]);
  const sourceCourante = useRef<typeof source | null>(source);
  useEffect(() => {
    sourceCourante.current = source;
    return () => {
      if (sourceCourante.current === source) sourceCourante.current = null;
    };
  }, [source]);
  useEffect(() => {
    const lue = source;
    const actuelle = () => sourceCourante.current === lue;
    const version = versionListes;
    const precedentes = version === versionApresTirage.current ? lecturesMontrees.current : undefined;
    chargerListes(lue.config, { modeFormation: lue.modeFormation, tablesExternes: lue.externes }, precedentes)
      .then((lues) => {
        // A reading overtaken by a newer one is still shown if it ends first: while
        // guests' changes keep coming, the newest reading would otherwise never be.
        if (!actuelle() || versionLue.current > version) return;
        versionLue.current = version;
        lecturesMontrees.current = lues.lectures;
        setListes(lues);
        setFicheOuverte((ouverte) => (ouverte && lues.fiches.find((fiche) => fiche.id === ouverte.id)) ?? ouverte);
        const demandee = ficheAOuvrir.current === undefined ? undefined : lues.fiches.find((fiche) => fiche.id === ficheAOuvrir.current);
        ficheAOuvrir.current = undefined;
        if (demandee) ouvrirFiche(demandee);
      })
      .catch((erreur: unknown) => actuelle() && setMessage(`Lecture des données locales impossible : ${texteErreur(erreur)}`))
      .finally(() => actuelle() && setChargement(false));
  }, [source, versionListes]);

  useEffect(() => preparerRechercheEnAttente(listes.fiches), [listes.fiches]);
  const rechercheDifferee = useDeferredValue(recherche);
  // Sorted once per list and sort; a keystroke only filters (the sort is
  // stable, so filtering the sorted list gives the same order). A list read
  // again after a pull keeps most records, so only the others are placed.
  const triPrecedent = useRef<(TriPrecedent<Fiche> & { tri: EtatTri }) | null>(null);
  const triees = useMemo(() => {
    const precedent = triPrecedent.current?.tri === tri ? triPrecedent.current : undefined;
    const nouvelles = retrierFiches(listes.fiches, config, tri, precedent);
    triPrecedent.current = { fiches: listes.fiches, triees: nouvelles, tri };
    return nouvelles;
  }, [listes.fiches, config, tri]);
  const affichees = useMemo(
    () => filtrerFiches(triees, config, rechercheDifferee, filtreStatut),
    [triees, config, rechercheDifferee, filtreStatut],
  );

  // A guest counts the files its snapshot names; the owner's come from the store.
  const piecesParFiche = useMemo(() => {
    if (!tablesExternes || !piecesExternes) return listes.piecesJointes;
    const comptes = new Map<string, number>();
    for (const piece of piecesExternes) {
      if (piece.table === config.table) comptes.set(piece.id_fiche, (comptes.get(piece.id_fiche) ?? 0) + 1);
    }
    return comptes;
  }, [tablesExternes, piecesExternes, listes.piecesJointes, config.table]);

  const memoriserVue = () =>
    memoriserEtatVue(config.id, { recherche, filtreStatut, triColonne: tri.colonne, triSens: tri.sens, scrollY: scrollY.current });
  useEffect(memoriserVue, [recherche, filtreStatut, tri]);

  const contexte = (table: string): ContexteEcriture => ({
    table,
    utilisateur,
    modeFormation,
    onMutationExterne: onMutationExterne && ((mutation) => onMutationExterne(mutation as DemandeMutationInvite)),
  });
  // History and attachments live in the owner's store: a guest's snapshot and training records have none.
  const ficheDuProprietaire = !modeFormation && !tablesExternes;
  const piecesJointes = (ficheId: string) =>
    tablesExternes && piecesExternes && onEnvoiPiece ? (
      <PiecesJointesInvite
        table={config.table}
        ficheId={ficheId}
        pieces={piecesExternes}
        peutEcrire={droits.peutEcrire}
        refusEnvoi={refusEnvoiExterne ?? ""}
        envoyer={onEnvoiPiece}
      />
    ) : (
      ficheDuProprietaire && (
      <PiecesJointes
        table={config.table}
        ficheId={ficheId}
        utilisateur={utilisateur}
        peutEcrire={droits.peutEcrire}
        peutSupprimer={droits.peutSupprimer}
        onModifiees={recharger}
      />
      )
    );
  const ecrire = (table: string, valeurs: ValeursFiche, versionBase?: number) =>
    ecrireFicheModule(contexte(table), valeurs, versionBase);

  const donneesModifiees = () => {
    recharger();
    props.onDonneesModifiees();
  };

  /** Back to the list, at the place the list was left. */
  const defilementARestaurer = useRef(false);
  const afficherListe = () => {
    defilementARestaurer.current = true;
    setVue("liste");
  };
  // Once the list is back in the page, and again when the lists read after a
  // save arrive: a save ends outside the click, and the list drawn again from
  // the new reading must not lose the place.
  useLayoutEffect(() => {
    if (vue !== "liste" || !defilementARestaurer.current) return;
    window.scrollTo({ top: scrollY.current, behavior: "instant" });
    if (versionLue.current >= versionDemandee.current) defilementARestaurer.current = false;
  }, [vue, listes]);
  // After the scroll above: the rows drawn are those at the place restored.
  const fenetre = useFenetreLignes(affichees);

  const formulaire = useFormulaireFiche({
    config,
    modeFormation,
    peutEcrire: droits.peutEcrire,
    ecrire,
    signaler: setMessage,
    onEnregistre: (record, texte) => {
      setFicheOuverte(record);
      donneesModifiees();
      setMessage(texte);
      afficherListe();
    },
    onConflit: afficherListe,
    onQuitter: afficherListe,
    onDonneesEcrites: donneesModifiees,
  });

  /** Before a form or a record sheet covers the list, its state and scroll position are kept. */
  const quitterListe = (suivante: VueEcranModule) => {
    // From the record sheet to its edit form, the place to return to is still the list's.
    if (vue === "liste") scrollY.current = window.scrollY;
    memoriserVue();
    setFeuille(null);
    setMenuOutils(false);
    setVue(suivante);
  };

  const ouvrirNouveau = useStable(() => formulaire.ouvrirNouveau() && quitterListe("formulaire"));
  const ouvrirEdition = useStable((fiche: Fiche) => formulaire.ouvrirEdition(fiche) && quitterListe("formulaire"));
  const ouvrirFiche = useStable((fiche: Fiche) => {
    setFicheOuverte(fiche);
    quitterListe("fiche");
  });
  const quitterVue = () => (vue === "formulaire" ? formulaire.demanderSortie() : afficherListe());

  const demanderSuppression = (ids: string[], libelle: string) => {
    setFeuille(null);
    if (!droits.peutSupprimer) return setMessage(REFUS.suppression);
    setSuppression({ ids, libelle });
  };

  const confirmerSuppression = async () => {
    if (!suppression || suppressionEnCours.current) return;
    suppressionEnCours.current = true;
    const resultat = await supprimerFichesModule(contexte(config.table), suppression.ids).finally(() => {
      suppressionEnCours.current = false;
    });
    setSuppression(null);
    setMessage(resultat.message);
    if (!resultat.ok) return;
    const supprimes = new Set(resultat.supprimes);
    setSelection((avant) => new Set([...avant].filter((id) => !supprimes.has(id))));
    if (vue === "fiche" && ficheOuverte && supprimes.has(ficheOuverte.id)) afficherListe();
    donneesModifiees();
  };

  const importer = async (fichier: File) => {
    if (!droits.peutEcrire) return setMessage(REFUS.importCsv);
    const resultat = await importerCsv(config, fichier, (valeurs) => ecrire(config.table, valeurs));
    if (resultat.importees > 0) donneesModifiees();
    setMessage(resultat.message);
  };

  const exporter = async () => {
    const resultat = await exporterCsv(config, affichees);
    if (resultat) setMessage(resultat.message);
  };

  const cocher = useStable((id: string, coche: boolean) =>
    setSelection((avant) => {
      const apres = new Set(avant);
      if (coche) apres.add(id);
      else apres.delete(id);
      return apres;
    }),
  );
  const toutCocher = () => {
    const toutes = affichees.length > 0 && affichees.every((fiche) => selection.has(fiche.id));
    setSelection(toutes ? new Set() : new Set([...selection, ...affichees.map((fiche) => fiche.id)]));
  };

  // The shell's back action closes what is open here before it navigates away.
  const fermeturePrioritaire = (): (() => void) | null => {
    if (formulaire.confirmationQuitter) return formulaire.continuerSaisie;
    if (menuOutils) return () => setMenuOutils(false);
    if (feuille) return () => setFeuille(null);
    if (suppression) return () => setSuppression(null);
    if (formulaire.creationRapide) return formulaire.fermerCreationRapide;
    if (documents.visualiseur) return documents.fermerVisualiseur;
    return vue === "liste" ? null : quitterVue;
  };
  const retourDemande = useStable((evenement: Event) => {
    const fermer = fermeturePrioritaire();
    if (!fermer) return;
    evenement.preventDefault();
    fermer();
  });
  useEffect(() => {
    window.addEventListener("veldor-back-module", retourDemande);
    return () => window.removeEventListener("veldor-back-module", retourDemande);
  }, [retourDemande]);

  // The shell hears of a change of view, title or unsaved state, not of every render.
  const enEdition = formulaire.enEdition;
  const titre = titreVue(vue, config, enEdition);
  const signalerVue = useStable(props.onVueChange);
  const signalerNonEnregistre = useStable(props.onDirtyChange);
  useEffect(() => signalerVue(vue, titre), [signalerVue, vue, titre]);
  const nonEnregistre = vue === "formulaire" && formulaire.modifie;
  useEffect(() => signalerNonEnregistre(nonEnregistre), [signalerNonEnregistre, nonEnregistre]);
  useEffect(() => () => signalerNonEnregistre(false), [signalerNonEnregistre]);

  // A new view takes the focus on its heading; back on the list, the place it was left at stays on screen.
  const refEcran = useRef<HTMLElement>(null);
  useFocusTitreVue(refEcran, vue, { sansDefilement: vue === "liste" });

  const exemplesSeulement = affichees.length > 0 && affichees.every((fiche) => fiche.est_exemple === true);

  return (
    <section ref={refEcran} className="veldor-ecran-module" aria-label={config.nom}>
      {telephone && vue !== "liste" && (
        <BarreContexteModule
          titre={titreBarreContexte(vue, config, enEdition)}
          libelleFin={vue === "formulaire" ? "Annuler" : "Fermer"}
          onQuitter={quitterVue}
        />
      )}
      <EnteteModule
        nom={config.nom}
        compteur={libelleCompteur(affichees.length, exemplesSeulement, !droits.peutEcrire)}
        vue={vue}
        telephone={telephone}
        peutEcrire={droits.peutEcrire}
        listeVide={affichees.length === 0}
        nombreReglages={nombreReglages(alignement.preferences)}
        menuOuvert={menuOutils}
        onMenu={setMenuOutils}
        onImporter={(fichier) => void importer(fichier)}
        onExporter={() => void exporter()}
        onAlignement={() => alignement.basculer(affichees, config.colonnes)}
        orientationListe={documents.orientations.liste}
        onOrientationListe={(orientation) => documents.changerOrientation("liste", orientation)}
        onApercu={() => documents.apercuListe(affichees)}
        onFicheVierge={documents.ficheVierge}
        onDossierAEnvoyer={ficheDuProprietaire ? () => documents.dossierAEnvoyer(affichees, selection) : undefined}
        onRetourListe={quitterVue}
      />
      <CarteMessage message={message} onFermer={() => setMessage(null)} />
      {vue === "liste" && (
        <VueListe
          config={config}
          affichees={affichees}
          fenetre={fenetre}
          moduleVide={listes.fiches.length === 0}
          chargement={chargement}
          devise={devise}
          recherche={recherche}
          filtreStatut={filtreStatut}
          tri={tri}
          selection={selection}
          piecesJointes={piecesParFiche}
          peutEcrire={droits.peutEcrire}
          peutSupprimer={droits.peutSupprimer}
          telephone={telephone}
          modeAlignement={alignement.modeAlignement}
          preferences={alignement.preferences}
          cible={alignement.cible}
          portee={alignement.portee}
          onRecherche={setRecherche}
          onFiltre={setFiltreStatut}
          onEffacerFiltres={() => {
            setRecherche("");
            setFiltreStatut(TOUS_LES_STATUTS);
          }}
          onNouveau={ouvrirNouveau}
          onSupprimerSelection={() => demanderSuppression([...selection], libelleSelection(selection.size))}
          onExporterSelection={() => documents.exporterSelection(affichees, selection)}
          onTri={(cle) => setTri(basculerTri(tri, cle))}
          onTriRetabli={setTri}
          onCocher={cocher}
          onToutCocher={toutCocher}
          onCible={alignement.choisirCible}
          onPortee={alignement.setPortee}
          onPreferences={alignement.setPreferences}
          onOuvrir={ouvrirFiche}
          onModifier={ouvrirEdition}
          onActions={setFeuille}
        />
      )}
      {vue === "formulaire" && (
        <FormulaireFiche
          config={config}
          formulaire={formulaire}
          devise={devise}
          peutEcrire={droits.peutEcrire}
          modeFormation={modeFormation}
          references={listes.references}
          onEntrainerFormulaire={() => props.onEntrainerFormulaire(config.id)}
          annexe={formulaire.idEdition !== null && piecesJointes(formulaire.idEdition)}
        />
      )}
      {vue === "fiche" && ficheOuverte && (
        <FicheDetail
          config={config}
          fiche={ficheOuverte}
          devise={devise}
          telephone={telephone}
          peutEcrire={droits.peutEcrire}
          peutSupprimer={droits.peutSupprimer}
          onSupprimer={() => demanderSuppression([ficheOuverte.id], `cette fiche (${config.objetCentral})`)}
          onModifier={() => ouvrirEdition(ficheOuverte)}
          orientation={documents.orientations.fiche}
          onOrientation={(orientation) => documents.changerOrientation("fiche", orientation)}
          onApercu={() => documents.apercuFiche(ficheOuverte)}
          onImprimer={() => documents.imprimerFiche(ficheOuverte)}
          onExporterPdf={() => documents.exporterFiche(ficheOuverte)}
          avecHistorique={ficheDuProprietaire}
          annexe={piecesJointes(ficheOuverte.id)}
          onWhatsApp={() =>
            void partagerFicheWhatsApp(config, ficheOuverte, props.structure.nomOrganisme, devise).then((r) => setMessage(r.message))
          }
        />
      )}
      {suppression && (
        <DialogueSuppression
          libelle={suppression.libelle}
          onConfirmer={() => void confirmerSuppression()}
          onAnnuler={() => setSuppression(null)}
        />
      )}
      {feuille && (
        <FeuilleActions
          fiche={feuille}
          peutEcrire={droits.peutEcrire}
          peutSupprimer={droits.peutSupprimer}
          onOuvrir={() => ouvrirFiche(feuille)}
          onModifier={() => ouvrirEdition(feuille)}
          onConsulter={() => {
            setFeuille(null);
            documents.apercuFiche(feuille);
          }}
          onImprimer={() => {
            setFeuille(null);
            documents.imprimerFiche(feuille);
          }}
          onSupprimer={() => demanderSuppression([feuille.id], libelleFiche(feuille))}
          onFermer={() => setFeuille(null)}
        />
      )}
      {documents.visualiseur && <VisualiseurDocument {...documents.visualiseur} />}
    </section>
  );
}
