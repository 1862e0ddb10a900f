// The sharing state the shell holds, apart from its own context so that the
// sharing screens below the shell can read it: the guest session on a guest
// device, the LAN server and invitations on the owner's.
import { createContext, useContext } from "react";
import type { SessionInviteShell } from "./invite/useInvite";
import type { PartageWifi } from "./usePartageWifi";

export interface ContextePartage {
  /** Guest device: the owner's tables in memory, the online flag and the offline queue. */
  sessionInvite: SessionInviteShell;
  /** Owner's device: the LAN server state, invitations and the pull cycle. */
  partage: PartageWifi;
}

export const ContextePartageReact = createContext<ContextePartage | null>(null);

export function usePartage(): ContextePartage {
  const contexte = useContext(ContextePartageReact);
  if (!contexte) throw new Error("usePartage hors du shell principal");
  return contexte;
}
