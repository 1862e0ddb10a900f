// The guest state of the shell: token, online flag, the owner's tables held
// in memory and the offline queue, with the 4-second reload or replay.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Compte } from "../../access/comptes";
import type { ChoixConflit } from "../../store/conflits";
import type {
  ConnexionWifi,
  DemandeEnvoiPiece,
  DemandeMutationInvite,
  PieceInvite,
  ResultatEnvoiPiece,
  ResultatMutationInvite,
  TablesInvite,
} from "../../socle/entreesEcrans";
import { compterTables, type NombresFiches } from "../../socle/comptage";
import { fusionnerStructure, type Structure } from "../../socle/structure";
import { deconnecterInvite } from "./apiInvite";
import { lireEnvois, type EnvoiPiece } from "./envoisPieces";
import { envoyerPieceInvite, rejouerEnvois } from "./piecesInvite";
import {
  INTERVALLE_INVITE_MS,
  mutationInvite,
  rafraichirInvite,
  rejouerFile,
  resoudreConflitInvite,
  tablesVides,
  type ConflitInvite,
  type ShellInvite,
} from "./sessionInvite";
import { ecrireJetonInvite, lireFileHorsLigne, type OperationInvite } from "./stockageInvite";

export interface DemarrageInvite {
  jeton: string | null;
  tables: TablesInvite;
  messageInitial: string;
}

export interface OptionsInvite {
  /** True on a guest device. */
  actif: boolean;
  initial: DemarrageInvite | undefined;
  compteCourant: boolean;
  setCompte: (compte: Compte | null) => void;
  setStructure: (structure: Structure) => void;
  setNombres: (nombres: NombresFiches) => void;
  ajouterConflits: (conflits: ConflitInvite[]) => void;
}

export interface SessionInviteShell {
  enLigne: boolean;
  tables: TablesInvite;
  file: readonly OperationInvite[];
  /** The owner's attached files (names and sizes), then this device's still waiting. */
  pieces: readonly PieceInvite[];
  /** Why a waiting file was refused when it was sent again. */
  refusEnvoi: string;
  messageInitial: string;
  connecter: (resultat: ConnexionWifi) => void;
  /** Signs out: the connect screen then shows `message`. */
  fermer: (message: string) => void;
  synchroniser: () => Promise<void>;
  mutation: (demande: DemandeMutationInvite) => Promise<ResultatMutationInvite>;
  resoudreConflit: (conflit: ConflitInvite, choix: ChoixConflit) => Promise<void>;
  envoyerPiece: (demande: DemandeEnvoiPiece, progression: (part: number) => void) => Promise<ResultatEnvoiPiece>;
}

const enAttente = (envoi: EnvoiPiece): PieceInvite => ({
  id: envoi.op_uuid,
  table: envoi.table,
  id_fiche: envoi.id_fiche,
  nom_fichier: envoi.nom,
  taille: envoi.taille,
  ajoute_le: envoi.cree_le,
  ajoute_par: "",
  enAttente: true,
});

export function useInvite(options: OptionsInvite): SessionInviteShell {
  const { actif, initial, compteCourant } = options;
  const [enLigne, setEnLigne] = useState(true);
  const [tables, setTables] = useState<TablesInvite>(() => initial?.tables ?? tablesVides());
  const [file, setFile] = useState<readonly OperationInvite[]>(() => (actif ? lireFileHorsLigne() : []));
  const [piecesServeur, setPiecesServeur] = useState<readonly PieceInvite[]>([]);
  const [envois, setEnvois] = useState<readonly EnvoiPiece[]>([]);
  const [refusEnvoi, setRefusEnvoi] = useState("");
  const [messageInitial, setMessageInitial] = useState(initial?.messageInitial ?? "");
  const jeton = useRef<string | null>(initial?.jeton ?? null);
  const tablesCourantes = useRef(tables);
  const nombreEnvois = useRef(0);
  const rappels = useRef(options);
  useEffect(() => {
    rappels.current = options;
  });

  const shell = useMemo<ShellInvite>(() => {
    const changerTables = (nouvelles: TablesInvite) => {
      tablesCourantes.current = nouvelles;
      setTables(nouvelles);
      rappels.current.setNombres(compterTables(nouvelles));
    };
    return {
      jeton: () => jeton.current,
      tables: () => tablesCourantes.current,
      deconnecterLocalement: (erreur) => {
        ecrireJetonInvite(null);
        jeton.current = null;
        rappels.current.setCompte(null);
        changerTables(tablesVides());
        setMessageInitial(erreur);
      },
      definirEnLigne: setEnLigne,
      recevoirSnapshot: ({ structure, compte, tables: recues, pieces }) => {
        rappels.current.setStructure(structure);
        if (compte) rappels.current.setCompte(compte);
        if (recues) changerTables(recues);
        if (pieces) setPiecesServeur(pieces);
      },
      definirTables: changerTables,
      definirFile: setFile,
      definirEnvois: (attente, refus) => {
        nombreEnvois.current = attente.length;
        setEnvois(attente);
        if (refus !== undefined) setRefusEnvoi(refus);
      },
      ajouterConflits: (conflits) => rappels.current.ajouterConflits(conflits),
    };
  }, []);

  const synchroniser = useCallback(async () => {
    if (lireFileHorsLigne().length > 0) await rejouerFile(shell);
    else await rafraichirInvite(shell);
    // Files wait for the record changes queued before them.
    if (nombreEnvois.current > 0 && lireFileHorsLigne().length === 0) await rejouerEnvois(shell);
  }, [shell]);

  useEffect(() => {
    if (!actif) return;
    lireEnvois()
      .then((attente) => shell.definirEnvois(attente))
      .catch(() => undefined);
  }, [actif, shell]);

  const pieces = useMemo(() => {
    const recues = new Set(piecesServeur.map((piece) => piece.id));
    return [...piecesServeur, ...envois.filter((envoi) => !recues.has(envoi.op_uuid)).map(enAttente)];
  }, [piecesServeur, envois]);

  useEffect(() => {
    if (!actif || !compteCourant) return undefined;
    const minuterie = setInterval(() => void synchroniser(), INTERVALLE_INVITE_MS);
    return () => clearInterval(minuterie);
  }, [actif, compteCourant, synchroniser]);

  const connecter = useCallback(
    (resultat: ConnexionWifi) => {
      if (!resultat.token || !resultat.compte) return;
      jeton.current = resultat.token;
      setMessageInitial("");
      setEnLigne(true);
      rappels.current.setStructure(fusionnerStructure(resultat.structure));
      rappels.current.setCompte(resultat.compte);
      void rafraichirInvite(shell);
    },
    [shell],
  );

  const fermer = useCallback(
    (message: string) => {
      const ancien = jeton.current;
      if (ancien) void deconnecterInvite(ancien);
      shell.deconnecterLocalement(message);
    },
    [shell],
  );

  return {
    enLigne,
    tables,
    file,
    pieces,
    refusEnvoi,
    messageInitial,
    connecter,
    fermer,
    synchroniser,
    mutation: useCallback((demande: DemandeMutationInvite) => mutationInvite(shell, demande), [shell]),
    resoudreConflit: useCallback((conflit: ConflitInvite, choix: ChoixConflit) => resoudreConflitInvite(shell, conflit, choix), [shell]),
    envoyerPiece: useCallback(
      (demande: DemandeEnvoiPiece, progression: (part: number) => void) => envoyerPieceInvite(shell, demande, progression),
      [shell],
    ),
  };
}
