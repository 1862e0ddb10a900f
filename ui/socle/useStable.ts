import { useCallback, useLayoutEffect, useRef } from "react";

/**
 * A callback whose identity never changes but which always runs the latest
 * function: rows kept from one render to the next and window listeners both
 * need that.
 */
export function useStable<A extends unknown[], R>(fonction: (...arguments_: A) => R): (...arguments_: A) => R {
  const derniere = useRef(fonction);
  useLayoutEffect(() => {
    derniere.current = fonction;
  });
  return useCallback((...arguments_: A) => derniere.current(...arguments_), []);
}
