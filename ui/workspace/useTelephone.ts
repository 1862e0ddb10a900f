import { useEffect, useState } from "react";
import { estAffichageTelephone } from "../socle/preferences/telephone";

/** The phone layout flag, evaluated again on every resize and orientation change. */
export function useTelephone(): boolean {
  const [telephone, setTelephone] = useState(estAffichageTelephone);
  useEffect(() => {
    const evaluer = () => setTelephone(estAffichageTelephone());
    window.addEventListener("resize", evaluer);
    window.addEventListener("orientationchange", evaluer);
    // A resize between the first render and this subscription would be missed.
    evaluer();
    return () => {
      window.removeEventListener("resize", evaluer);
      window.removeEventListener("orientationchange", evaluer);
    };
  }, []);
  return telephone;
}
