// The shell after start-up: holds the shared state, chooses the face and
// hosts the screens.
import { useCallback, useEffect, useReducer, useRef, useState } from "react";
import { creerCompteProprietaire, type Compte } from "../access/comptes";
import { droitsDuRole } from "../access/roles";
import { ecrireSessionUid, effacerSessionUid } from "../access/verrouillage";
import { catalogueModules, type IdModule } from "../catalogue";
import { lireDerniersJournal, type EntreeJournal } from "../store/journal";
import { stockerStructure } from "../store/parametres";
import { CadrePrincipal } from "./cadre/CadrePrincipal";
import { EnTeteReduit } from "./cadre/EnTeteReduit";
import { useClavier } from "./cadre/useClavier";
import { ModaleConflitsSync } from "../conflits/ModaleConflitsSync";
import { useFileConflits } from "../conflits/useFileConflits";
import { ContexteShellReact, type ContexteShell, type DialogueSauvegarde } from "../socle/ContexteShell";
import { lireComptesParCreation, type EtatDemarrage } from "./demarrage/demarrage";
import { choisirFace } from "./demarrage/face";
import { AssistantInitialisation } from "../ecrans/AssistantInitialisation";
import { EcranCourant } from "./EcranCourant";
import type { ResultatShell } from "../socle/entreesEcrans";
import { DialogueModifications } from "./navigation/DialogueModifications";
import { casRetour, etatNavigationInitial, naviguer as transition, type ContexteAcces } from "../socle/navigation/etatNavigation";
import type { IdEcran } from "../socle/navigation/registreEcrans";
import { usePreferencesAffichage } from "../socle/preferences/usePreferencesAffichage";
import { compterTables, relireTablesDepuisBase, type TablesSuivies } from "../socle/comptage";
import { MESSAGE_DECONNEXION_INVITE, RAISON_MANUELLE, raisonExpiration } from "./session/inactivite";
import { useInactivite } from "./session/useInactivite";
import { fusionnerStructure, type Structure } from "../socle/structure";
import { EcranVerrouillage } from "./verrouillage/EcranVerrouillage";
import { EcranRejoindreEquipe } from "../sharing/invite/EcranRejoindreEquipe";
import { useRappelEcheances } from "../accueil/useRappelEcheances";
import { pontPresent } from "../socle/pontNatif";
import { useInvite } from "../sharing/invite/useInvite";
import { usePartageWifi } from "../sharing/usePartageWifi";
import { ContextePartageReact } from "../sharing/ContextePartage";

export const MESSAGE_STRUCTURE = "Identité et préférences documentaires enregistrées.";

export interface ProprietesCoquille {
  initial: EtatDemarrage;
}

const premierModule: IdModule = catalogueModules[0]?.id ?? "module1";

export function Coquille({ initial }: ProprietesCoquille) {
  const invite = initial.detection.estSecondaire;
  const [comptes, setComptes] = useState(initial.comptes);
  const [compte, setCompte] = useState<Compte | null>(initial.compteCourant);
  const [verrou, setVerrou] = useState({ verrouille: initial.verrouille, raison: initial.raisonVerrouillage });
  const [structure, setStructure] = useState(initial.structure);
  const [nombres, setNombres] = useState(initial.nombres);
  const [tablesAccueil, setTablesAccueil] = useState(initial.tables);
  const [navigation, naviguer] = useReducer(transition, premierModule, etatNavigationInitial);
  const [modeFormation, setModeFormation] = useState(false);
  const [entreesJournal, setEntreesJournal] = useState<EntreeJournal[]>([]);
  const [messageEquipe, setMessageEquipe] = useState("");
  const [dialogueSauvegarde, setDialogueSauvegarde] = useState<DialogueSauvegarde | null>(null);
  const preferences = usePreferencesAffichage(compte);
  useClavier();

  const face = choisirFace({
    charge: true,
    invite,
    compteCourant: compte !== null,
    nombreComptes: comptes.length,
    verrouille: verrou.verrouille,
  });
  // Once another face has been shown (assistant, lock or sign-in screen), the main shell's first screen takes the focus.
  const [autreFaceVue, setAutreFaceVue] = useState(face !== "principal");
  useEffect(() => {
    if (face !== "principal") setAutreFaceVue(true);
  }, [face]);
  const droits = droitsDuRole(compte?.role);
  const acces: ContexteAcces = { droits, invite };

  const tablesInvite = useRef(initial.invite?.tables);
  // After a pulled batch, only the records it wrote are read again.
  const lecturesAccueil = useRef<TablesSuivies["lectures"] | undefined>(undefined);
  const recompter = useCallback(async (apresTirage = false) => {
    // A guest counts the owner's tables held in memory.
    if (invite) return setNombres(compterTables(tablesInvite.current ?? {}));
    try {
      const { tables, lectures } = await relireTablesDepuisBase(apresTirage ? lecturesAccueil.current : undefined);
      lecturesAccueil.current = lectures;
      setTablesAccueil(tables);
      setNombres(compterTables(tables));
    } catch {
      // The last counts stay shown; the next event counts again.
    }
  }, [invite]);

  const verrouiller = useCallback((raison: string) => {
    effacerSessionUid();
    setVerrou({ verrouille: true, raison });
    naviguer({ type: "fermerTiroirs" });
  }, []);

  const sessionInvite = useInvite({
    actif: invite,
    initial: initial.invite,
    compteCourant: compte !== null,
    setCompte,
    setStructure,
    setNombres,
    // Read when a guest's request meets a conflict, after this render.
    ajouterConflits: (conflits) => fileConflits.ajouterConflits(conflits),
  });
  tablesInvite.current = sessionInvite.tables;

  const fileConflits = useFileConflits({
    invite,
    utilisateur: compte?.identifiant ?? "proprietaire",
    recompter,
    annoncer: setMessageEquipe,
    resoudreInvite: sessionInvite.resoudreConflit,
  });


  const relireComptes = useCallback(() => void lireComptesParCreation().then(setComptes, () => undefined), []);
  const partage = usePartageWifi({
    actif: !invite,
    initial: initial.partage,
    structure,
    utilisateur: compte?.identifiant ?? "proprietaire",
    recompter: () => void recompter(true),
    relireComptes,
  });

  useInactivite(face === "principal", invite, (cause) =>
    invite ? sessionInvite.fermer(raisonExpiration(cause, true)) : verrouiller(raisonExpiration(cause, false)),
  );

  // What an arrival on a screen refreshes.
  const { arrivees, ecran } = navigation;
  useEffect(() => {
    if (arrivees === 0) return;
    window.scrollTo(0, 0);
    if (ecran === "accueil") void recompter();
    if (ecran === "equipe") relireComptes();
    if (ecran === "journal") {
      setEntreesJournal([]);
      lireDerniersJournal(80).then(setEntreesJournal, () => undefined);
    }
  }, [arrivees, ecran, recompter, relireComptes]);

  const etatRetour = useRef({ navigation, dialogueSauvegarde, conflits: fileConflits.conflits });
  useEffect(() => {
    etatRetour.current = { navigation, dialogueSauvegarde, conflits: fileConflits.conflits };
  });
  const { vider: viderConflits } = fileConflits;
  useEffect(() => {
    if (face !== "principal") return undefined;
    const surRetour = () => {
      const { navigation: etat, dialogueSauvegarde: sauvegarde, conflits } = etatRetour.current;
      const cas = casRetour({
        calendrierOuvert: document.querySelector(".veldor-cal-popover") !== null,
        dialogueModificationsOuvert: etat.enAttente !== null,
        dialogueSauvegardeOuvert: sauvegarde !== null,
        conflitsEnAttente: conflits.length > 0,
        tiroirOuvert: etat.tiroirModulesOuvert || etat.tiroirPlusOuvert,
      });
      if (cas === "calendrier") window.dispatchEvent(new Event("veldor-back-cal"));
      else if (cas === "dialogueModifications") naviguer({ type: "continuerSaisie" });
      // A running restore or export keeps its dialog: it shows the progress and the outcome.
      else if (cas === "sauvegarde") setDialogueSauvegarde((ouvert) => (ouvert?.enCours ? ouvert : null));
      else if (cas === "conflits") viderConflits();
      else if (cas === "tiroirs") naviguer({ type: "fermerTiroirs" });
      else if (window.dispatchEvent(new Event("veldor-back-module", { cancelable: true }))) naviguer({ type: "reculer" });
    };
    window.addEventListener("veldor-back", surRetour);
    return () => window.removeEventListener("veldor-back", surRetour);
  }, [face, viderConflits]);

  // The reminder of deadlines: the owner's desktop window, once signed in.
  const accesCourant = useRef(acces);
  accesCourant.current = acces;
  const montrerEcheances = useCallback(
    () => naviguer({ type: "ouvrir", destination: { ecran: "accueil", reinitialiser: false }, acces: accesCourant.current }),
    [],
  );
  useRappelEcheances({
    actif: face === "principal" && !invite && pontPresent(),
    tables: tablesAccueil,
    structure,
    montrerEcheances,
  });

  async function enregistrerStructure(nouvelle: Structure, message = MESSAGE_STRUCTURE): Promise<ResultatShell> {
    setStructure(nouvelle);
    try {
      await stockerStructure(nouvelle, compte?.identifiant ?? "proprietaire");
      void partage.tirer();
      return { ok: true, message };
    } catch {
      return { ok: false, message: "Enregistrement impossible : la base locale n'a pas répondu. Réessayez." };
    }
  }

  function deverrouiller(compteConnecte: Compte) {
    ecrireSessionUid(compteConnecte.id);
    setCompte(compteConnecte);
    setVerrou({ verrouille: false, raison: "" });
    naviguer({ type: "deverrouiller" });
  }

  async function terminerInitialisation(identifiant: string, pin: string, nouvelle: Structure): Promise<ResultatShell> {
    try {
      const resultat = await creerCompteProprietaire(identifiant, pin, nouvelle);
      if (!resultat.ok) return resultat;
      setComptes([resultat.compte]);
      setCompte(resultat.compte);
      setVerrou({ verrouille: false, raison: "" });
      setStructure(fusionnerStructure(nouvelle));
      naviguer({
        type: "ouvrir",
        destination: { ecran: "accueil", reinitialiser: true },
        acces: { droits: droitsDuRole(resultat.compte.role), invite: false },
      });
      return { ok: true, message: resultat.message };
    } catch {
      return { ok: false, message: "La création du compte a échoué : la base locale n'a pas répondu. Réessayez." };
    }
  }

  if (face === "connexionInvite") {
    return (
      <>
        <EnTeteReduit />
        <EcranRejoindreEquipe
          structureNom={initial.detection.structure_nom ?? ""}
          inviteParam={initial.detection.inviteParam}
          messageInitial={sessionInvite.messageInitial}
          onConnecteWifi={sessionInvite.connecter}
        />
      </>
    );
  }
  if (face === "assistant") {
    return (
      <>
        <EnTeteReduit />
        <AssistantInitialisation onTerminer={terminerInitialisation} />
      </>
    );
  }
  if (face === "verrouillage" || compte === null) {
    return (
      <>
        <EnTeteReduit />
        <EcranVerrouillage comptes={comptes} raisonVerrouillage={verrou.raison} onConnecte={deverrouiller} />
      </>
    );
  }

  const contexte: ContexteShell = {
    navigation,
    compte,
    droits,
    invite,
    structure,
    nombres,
    tablesAccueil: invite ? sessionInvite.tables : tablesAccueil,
    theme: preferences.theme,
    telephone: preferences.telephone,
    modeFormation,
    ouvrirEcran: (cible: IdEcran, reinitialiser = false) =>
      naviguer({ type: "ouvrir", destination: { ecran: cible, reinitialiser }, acces }),
    ouvrirModule: (moduleId: IdModule, ficheId?: string) =>
      naviguer({ type: "ouvrir", destination: { ecran: "module", moduleId, ficheId }, acces }),
    demanderRetour: () => window.dispatchEvent(new Event("veldor-back")),
    fermerSession: () => (invite ? sessionInvite.fermer(MESSAGE_DECONNEXION_INVITE) : verrouiller(RAISON_MANUELLE)),
    basculerTheme: () => preferences.changerTheme(preferences.theme === "sombre" ? "clair" : "sombre"),
    quitterModeFormation: () => setModeFormation(false),
    recompter,
    enregistrerStructure,
    naviguer,
    conflits: fileConflits.conflits,
    ajouterConflits: fileConflits.ajouterConflits,
    messageEquipe,
    annoncerEquipe: setMessageEquipe,
    dialogueSauvegarde,
    changerDialogueSauvegarde: setDialogueSauvegarde,
    comptes,
    relireComptes,
  };

  return (
    <ContexteShellReact.Provider value={contexte}>
      <ContextePartageReact.Provider value={{ sessionInvite, partage }}>
        <CadrePrincipal focusAuMontage={autreFaceVue}>
          <EcranCourant
            entreesJournal={entreesJournal}
            onStructureChange={setStructure}
            affichage={preferences.affichage}
            choisirAffichage={preferences.choisirAffichage}
            entrainer={(moduleId) => {
              naviguer({ type: "selectionnerModule", moduleId });
              setModeFormation(true);
            }}
            demarrerPratique={(moduleId) => {
              setModeFormation(true);
              contexte.ouvrirModule(moduleId);
            }}
          />
        </CadrePrincipal>
        <DialogueModifications />
        <ModaleConflitsSync
          conflits={fileConflits.conflits}
          onResoudre={fileConflits.resoudre}
          onFermer={fileConflits.vider}
        />
      </ContextePartageReact.Provider>
    </ContexteShellReact.Provider>
  );
}
