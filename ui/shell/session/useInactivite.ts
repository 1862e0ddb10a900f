// Runs the inactivity watch while a session is open; a new session starts a fresh clock.
import { useEffect, useRef } from "react";
import { seuilInactivite, surveillerInactivite, type CauseExpiration } from "./inactivite";

export function useInactivite(actif: boolean, invite: boolean, onExpiration: (cause: CauseExpiration) => void): void {
  const rappel = useRef(onExpiration);
  useEffect(() => {
    rappel.current = onExpiration;
  });
  useEffect(() => {
    if (!actif) return undefined;
    return surveillerInactivite({ seuilMs: seuilInactivite(invite), onExpiration: (cause) => rappel.current(cause) });
  }, [actif, invite]);
}
