// Storage and window doubles for the preference tests.
import { vi } from "vitest";

export function stockageMemoire(): Storage {
  const valeurs = new Map<string, string>();
  return {
    get length() {
      return valeurs.size;
    },
    clear: () => valeurs.clear(),
    getItem: (cle) => valeurs.get(cle) ?? null,
    key: (index) => [...valeurs.keys()][index] ?? null,
    removeItem: (cle) => void valeurs.delete(cle),
    setItem: (cle, valeur) => void valeurs.set(cle, String(valeur)),
  };
}

/** A storage that refuses every access, as in some private modes. */
export function stockageRefuse(): Storage {
  const refus = () => {
    throw new DOMException("refusé", "SecurityError");
  };
  return { length: 0, clear: refus, getItem: refus, key: refus, removeItem: refus, setItem: refus };
}

/** A window of the given width (a fine pointer) with a document root that records style and attributes. */
export function simulerFenetre(largeur: number, hauteur = 800, pointeurGrossier = false) {
  const style = new Map<string, string>();
  const attributs = new Map<string, string>();
  vi.stubGlobal("window", {
    innerWidth: largeur,
    innerHeight: hauteur,
    matchMedia: (requete: string) => ({ matches: requete === "(pointer: coarse)" && pointeurGrossier }),
  });
  vi.stubGlobal("document", {
    documentElement: {
      clientWidth: largeur,
      clientHeight: hauteur,
      style: { setProperty: (nom: string, valeur: string) => style.set(nom, valeur) },
      setAttribute: (nom: string, valeur: string) => attributs.set(nom, valeur),
    },
  });
  return { style, attributs };
}
