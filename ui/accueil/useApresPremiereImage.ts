import { useEffect, useState } from "react";

/** True from just after the first paint: a dashboard card's work never delays the figures drawn above it. */
export function useApresPremiereImage(): boolean {
  const [pret, setPret] = useState(false);
  useEffect(() => {
    let minuteur = 0;
    const image = requestAnimationFrame(() => {
      minuteur = window.setTimeout(() => setPret(true));
    });
    return () => {
      cancelAnimationFrame(image);
      clearTimeout(minuteur);
    };
  }, []);
  return pret;
}
