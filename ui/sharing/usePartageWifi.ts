// The owner's sharing state held by the shell: the server state, the
// invitations, the current invitation, and the 2-second pull timer, which
// runs while sharing is on, the lock screen included.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Invitation } from "../access/invitations";
import type { Structure } from "../socle/structure";
import { etatServeurParDefaut, hoteNatifPresent, type EtatServeur } from "./commandesHote";
import { creerCycleTirage, INTERVALLE_TIRAGE_MS } from "./cycleTirage";
import type { DemarragePartage } from "./demarragePartage";
import { avecInvitation } from "./equipe";
import { basculerServeurWifi } from "./partage";
import { creerPousseur } from "./poussee";

export interface OptionsPartage {
  /** True on the owner's device. */
  actif: boolean;
  initial: DemarragePartage | undefined;
  structure: Structure;
  utilisateur: string;
  recompter: () => void;
  relireComptes: () => void;
}

export interface PartageWifi {
  etat: EtatServeur;
  invitations: Invitation[];
  invitationCourante: Invitation | null;
  telephoneDefaut: string;
  /** Starts or stops sharing; answers the message to show. */
  basculer: () => Promise<string>;
  /** One pull cycle, while sharing is on. */
  tirer: () => Promise<void>;
  /** Pushes a fresh snapshot, while sharing is on. */
  pousser: () => Promise<void>;
  /** A new invitation goes first and becomes the current one. */
  ajouterInvitation: (invitation: Invitation) => void;
  remplacerInvitations: (invitations: Invitation[]) => void;
  retirerSession: (token: string) => void;
}

export function usePartageWifi(options: OptionsPartage): PartageWifi {
  const { actif, initial } = options;
  const [etat, setEtat] = useState<EtatServeur>(() => initial?.etatServeur ?? { ...etatServeurParDefaut, sessions: [] });
  const [invitations, setInvitations] = useState<Invitation[]>(() => initial?.invitations ?? []);
  const [invitationCourante, setInvitationCourante] = useState<Invitation | null>(null);
  const courant = useRef({ options, etat, invitations, invitationCourante });
  useEffect(() => {
    courant.current = { options, etat, invitations, invitationCourante };
  });

  const lecture = useMemo(
    () => ({ structure: () => courant.current.options.structure, invitations: () => courant.current.invitations }),
    [],
  );

  const pousseur = useMemo(() => creerPousseur(lecture), [lecture]);

  const cycle = useMemo(
    () =>
      creerCycleTirage(
        {
          ...lecture,
          surInvitations: (liste) => {
            courant.current.invitations = liste;
            setInvitations(liste);
          },
          surComptesModifies: () => courant.current.options.relireComptes(),
          surMutationsAppliquees: () => courant.current.options.recompter(),
          surEtat: ({ sessions, revision }) =>
            setEtat((avant) =>
              avant.actif ? { ...avant, sessions: sessions ?? avant.sessions, revision: revision ?? avant.revision } : avant,
            ),
        },
        pousseur,
      ),
    [lecture, pousseur],
  );

  const partageActif = actif && etat.actif && hoteNatifPresent();
  useEffect(() => {
    if (!partageActif) return undefined;
    const minuterie = setInterval(() => void cycle(), INTERVALLE_TIRAGE_MS);
    return () => clearInterval(minuterie);
  }, [partageActif, cycle]);

  const tirer = useCallback(async () => {
    if (courant.current.etat.actif) await cycle();
  }, [cycle]);

  const pousser = useCallback(async () => {
    if (courant.current.etat.actif) await pousseur.pousser().catch(() => undefined);
  }, [pousseur]);

  const basculer = useCallback(async () => {
    const { options: o, etat: e, invitations: i, invitationCourante: c } = courant.current;
    const resultat = await basculerServeurWifi({ etat: e, utilisateur: o.utilisateur, structure: o.structure, invitations: i, invitationCourante: c });
    // A start hands the host a whole snapshot of its own.
    pousseur.oublier();
    setEtat(resultat.etat);
    setInvitationCourante(resultat.invitationCourante);
    return resultat.message;
  }, [pousseur]);

  const ajouterInvitation = useCallback((invitation: Invitation) => {
    const liste = avecInvitation(courant.current.invitations, invitation);
    courant.current.invitations = liste;
    setInvitations(liste);
    setInvitationCourante(invitation);
  }, []);

  const remplacerInvitations = useCallback((liste: Invitation[]) => {
    courant.current.invitations = liste;
    setInvitations(liste);
  }, []);

  const retirerSession = useCallback(
    (token: string) => setEtat((avant) => ({ ...avant, sessions: avant.sessions.filter((session) => session.token !== token) })),
    [],
  );

  return {
    etat,
    invitations,
    invitationCourante,
    telephoneDefaut: initial?.telephoneDefaut ?? "+242 ",
    basculer,
    tirer,
    pousser,
    ajouterInvitation,
    remplacerInvitations,
    retirerSession,
  };
}
