// The shell's list of pending conflicts, in memory only: imports and the
// guest mode add to it, each resolution takes the first one off, "Reporter"
// and the back request empty it.
import { useCallback, useState } from "react";
import { resoudreConflit, type ChoixConflit, type Conflit } from "../store/conflits";

/** Settles a conflict of a guest device through the owner's server. */
export type ResolveurInvite = (conflit: Conflit, choix: ChoixConflit) => Promise<void>;

export interface FileConflits {
  conflits: readonly Conflit[];
  ajouterConflits: (nouveaux: readonly Conflit[]) => void;
  resoudre: (conflit: Conflit, choix: ChoixConflit) => Promise<void>;
  vider: () => void;
}

export interface OptionsFileConflits {
  invite: boolean;
  /** Author of the journal entry of an owner's resolution. */
  utilisateur: string;
  recompter: () => Promise<void>;
  /** Where the owner's resolution message goes (the team screen's message). */
  annoncer: (message: string) => void;
  /** Guest devices: how a "wifi" conflict is settled. */
  resoudreInvite?: ResolveurInvite;
}

export function useFileConflits({ invite, utilisateur, recompter, annoncer, resoudreInvite }: OptionsFileConflits): FileConflits {
  const [conflits, setConflits] = useState<readonly Conflit[]>([]);

  const ajouterConflits = useCallback((nouveaux: readonly Conflit[]) => {
    if (nouveaux.length > 0) setConflits((file) => [...file, ...nouveaux]);
  }, []);

  const vider = useCallback(() => setConflits([]), []);

  const resoudre = useCallback(
    async (conflit: Conflit, choix: ChoixConflit) => {
      try {
        if (invite && conflit.source === "wifi" && resoudreInvite) {
          await resoudreInvite(conflit, choix);
        } else {
          annoncer((await resoudreConflit(conflit, choix, utilisateur)).message);
          await recompter();
        }
      } catch {
        // The conflict stays first in the list: the user may try again or postpone it.
        annoncer(`Le conflit sur ${conflit.id.slice(0, 10)} n'a pas pu être résolu : la base locale n'a pas répondu.`);
        return;
      }
      setConflits((file) => (file[0] === conflit ? file.slice(1) : file.filter((element) => element !== conflit)));
    },
    [invite, utilisateur, recompter, annoncer, resoudreInvite],
  );

  return { conflits, ajouterConflits, resoudre, vider };
}
