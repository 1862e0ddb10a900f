// A file written in parts, kept as one text and handed whole to `sauver` at
// the end: for the tests and the benchmarks, which read the file back.
import type { OuvrirEnregistrement, SauverTexte } from "./fichiers";

export function enregistrementEnMemoire(sauver: SauverTexte): OuvrirEnregistrement {
  return (nomFichier, typeContenu) => {
    const parties: string[] = [];
    return {
      ajouter: async (texte) => {
        parties.push(texte);
      },
      terminer: () => sauver(nomFichier, typeContenu, parties.join("")),
      abandonner: async () => {
        parties.length = 0;
      },
    };
  };
}
