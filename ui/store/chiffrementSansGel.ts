// AES-GCM over megabytes runs in the engine as one task that nothing can
// interrupt, and so do decoding and parsing the tens of megabytes it opens:
// a backup of 10,000 records froze the window for a few hundred
// milliseconds. A worker does that work instead and sends the content back
// in small pieces, each one cheap to receive. The worker's code is the
// function below, sent as text, so it needs no file of its own in the bundle.

export interface DemandeChiffrement {
  operation: "encrypt" | "decrypt";
  phrase: string;
  sel: Uint8Array<ArrayBuffer>;
  iv: Uint8Array<ArrayBuffer>;
  iterations: number;
  donnees: Uint8Array<ArrayBuffer>;
}

/** What the work sends back: the encrypted bytes, or the decrypted content member by member, long lists in slices. */
export type MorceauResultat =
  | { chiffre: ArrayBuffer }
  | { racine: unknown }
  | { cle: string; valeur: unknown }
  | { cle: string; elements: unknown[] };

type Envoyer = (morceau: MorceauResultat, transfert?: Transferable[]) => void;

/**
 * PBKDF2-SHA-256 then AES-256-GCM; a decrypted content is read as UTF-8
 * JSON. Self-contained (no outside name but the engine's), because it also
 * runs as the worker's body.
 */
export async function travailChiffrement(demande: DemandeChiffrement, envoyer: Envoyer): Promise<void> {
  const ELEMENTS_PAR_ENVOI = 200;
  const materiau = await crypto.subtle.importKey("raw", new TextEncoder().encode(demande.phrase), "PBKDF2", false, ["deriveKey"]);
  const cle = await crypto.subtle.deriveKey(
    { name: "PBKDF2", hash: "SHA-256", salt: demande.sel, iterations: demande.iterations },
    materiau,
    { name: "AES-GCM", length: 256 },
    false,
    [demande.operation],
  );
  const parametres = { name: "AES-GCM", iv: demande.iv, tagLength: 128 };
  if (demande.operation === "encrypt") {
    const chiffre = await crypto.subtle.encrypt(parametres, cle, demande.donnees);
    envoyer({ chiffre }, [chiffre]);
    return;
  }
  const clair = await crypto.subtle.decrypt(parametres, cle, demande.donnees);
  const contenu: unknown = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(clair));
  if (contenu === null || typeof contenu !== "object" || Array.isArray(contenu)) {
    envoyer({ racine: contenu });
    return;
  }
  envoyer({ racine: {} });
  for (const [nom, valeur] of Object.entries(contenu)) {
    if (!Array.isArray(valeur)) {
      envoyer({ cle: nom, valeur });
      continue;
    }
    envoyer({ cle: nom, elements: [] });
    for (let debut = 0; debut < valeur.length; debut += ELEMENTS_PAR_ENVOI) {
      envoyer({ cle: nom, elements: valeur.slice(debut, debut + ELEMENTS_PAR_ENVOI) });
    }
  }
}

const SOURCE_TRAVAILLEUR = `const travail = ${travailChiffrement.toString()};
onmessage = (message) => travail(message.data, (morceau, transfert) => postMessage(morceau, transfert ?? [])).then(
  () => postMessage({ fin: true }),
  () => postMessage({ echec: true }),
);`;

/**
 * Runs `travailChiffrement` in a worker where the engine has them, handing
 * each piece to `recevoir` as it arrives. The buffer behind `donnees` goes
 * to the worker: the caller must not use it afterwards. A wrong phrase or
 * damaged data rejects.
 */
export function chiffrementSansGel(demande: DemandeChiffrement, recevoir: (morceau: MorceauResultat) => void): Promise<void> {
  if (typeof Worker === "undefined") return travailChiffrement(demande, recevoir);
  return new Promise((resoudre, rejeter) => {
    const adresse = URL.createObjectURL(new Blob([SOURCE_TRAVAILLEUR], { type: "text/javascript" }));
    const travailleur = new Worker(adresse);
    const terminer = () => {
      travailleur.terminate();
      URL.revokeObjectURL(adresse);
    };
    travailleur.onmessage = (message: MessageEvent<MorceauResultat | { fin: true } | { echec: true }>) => {
      const morceau = message.data;
      if ("fin" in morceau) {
        terminer();
        resoudre();
      } else if ("echec" in morceau) {
        terminer();
        rejeter(new Error("Phrase incorrecte ou données endommagées."));
      } else {
        recevoir(morceau);
      }
    };
    travailleur.onerror = () => {
      terminer();
      rejeter(new Error("Le chiffrement n'a pas pu démarrer."));
    };
    travailleur.postMessage(demande, [demande.donnees.buffer]);
  });
}

/** Puts the decrypted content back together from its pieces, as JSON.parse would have given it. */
export class AssemblageContenu {
  private racine: unknown;

  recevoir(morceau: MorceauResultat): void {
    if ("racine" in morceau) {
      this.racine = morceau.racine;
      return;
    }
    if (!("cle" in morceau)) return;
    const objet = this.racine as Record<string, unknown>;
    const liste = Object.hasOwn(objet, morceau.cle) ? objet[morceau.cle] : undefined;
    if ("elements" in morceau && Array.isArray(liste)) {
      for (const element of morceau.elements) liste.push(element);
      return;
    }
    // A key such as "__proto__" stays a plain member, as JSON.parse keeps it.
    const valeur = "elements" in morceau ? [...morceau.elements] : morceau.valeur;
    Object.defineProperty(objet, morceau.cle, { value: valeur, enumerable: true, writable: true, configurable: true });
  }

  contenu(): unknown {
    return this.racine;
  }
}
