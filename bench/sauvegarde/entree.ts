// Page entry of the backup benchmark: the application's own store code,
// timed inside Chromium on records written straight into the database.
import { catalogueModules, fichesExemples } from "../../ui/catalogue";
import { dansTransaction, fermerBase, NOM_BASE } from "../../ui/store/base";
import { ecrireParLots } from "../../ui/store/lots";
import { enregistrementEnMemoire } from "../../ui/store/enregistrementEnMemoire";
import { ouvrirEnregistrementParMorceaux } from "../../ui/documents/sauverFichier";
import { enregistrerFiche } from "../../ui/store/fiches";
import { ajouterPieceJointe } from "../../ui/store/piecesJointes";
import { exporterSauvegarde, restaurerFichierSauvegarde } from "../../ui/store/sauvegarde";

const PHRASE = "phrase-du-banc";

async function repartirDeZero(): Promise<void> {
  fermerBase();
  await new Promise<void>((ok, echec) => {
    const suppression = indexedDB.deleteDatabase(NOM_BASE);
    suppression.onsuccess = () => ok();
    suppression.onerror = () => echec(suppression.error);
  });
}

async function remplir(parTable: number): Promise<void> {
  const maintenant = new Date().toISOString();
  for (const module of catalogueModules) {
    const modeles = fichesExemples(module, maintenant);
    const fiches = Array.from({ length: parTable }, (_, n) => ({
      ...modeles[n % modeles.length]!,
      id: `banc-${module.id}-${n}`,
      est_exemple: false,
    }));
    await dansTransaction([module.table], (transaction) =>
      ecrireParLots(transaction, module.table, fiches, { faites: 0, total: fiches.length }),
    );
  }
}

/** The longest main-thread task the engine reports, and the longest gap between two frames, while `action` runs. */
async function observer(action: () => Promise<unknown>) {
  const taches: number[] = [];
  const observateur = new PerformanceObserver((liste) => {
    for (const entree of liste.getEntries()) taches.push(entree.duration);
  });
  observateur.observe({ type: "longtask" });
  let dernierImage = performance.now();
  let plusLongEcart = 0;
  let actif = true;
  const image = (instant: number) => {
    plusLongEcart = Math.max(plusLongEcart, instant - dernierImage);
    dernierImage = instant;
    if (actif) requestAnimationFrame(image);
  };
  requestAnimationFrame(image);
  const debut = performance.now();
  await action();
  const duree = performance.now() - debut;
  actif = false;
  // Long tasks are reported after they end.
  await new Promise((ok) => setTimeout(ok, 50));
  observateur.disconnect();
  return { duree, plusLongueTache: Math.max(0, ...taches), tachesLongues: taches.length, plusLongEcart };
}

(window as unknown as { mesurer: (parTable: number) => Promise<unknown> }).mesurer = async (parTable) => {
  await repartirDeZero();
  await remplir(parTable);
  let texte = "";
  const exportation = await observer(() =>
    exporterSauvegarde(
      PHRASE,
      { nomOrganisme: "Banc" },
      enregistrementEnMemoire(async (_nom, _type, contenu) => {
        // Read back as a file would be: one flat string.
        texte = await new Blob([contenu]).text();
        return { ok: true, message: "" };
      }),
    ),
  );
  await repartirDeZero();
  let lignes = 0;
  const restauration = await observer(async () => {
    lignes = (await restaurerFichierSauvegarde(texte, PHRASE, "banc")).lignesRestaurees;
  });
  return { exportation, restauration, lignes, octets: texte.length };
};

/** A scan of `octets` bytes that the store takes for a PDF: the header, then bytes that do not compress. */
function scan(octets: number): Blob {
  const corps = new Uint8Array(octets);
  for (let debut = 0; debut < octets; debut += 65536) crypto.getRandomValues(corps.subarray(debut, debut + 65536));
  corps.set(new TextEncoder().encode("%PDF-1.7\n"), 0);
  return new Blob([corps], { type: "application/pdf" });
}

/** `fichiers` records, over the modules in turn, each with a scan of `megaOctets` MB; exported through the part-by-part path, then restored from the file. */
(window as unknown as { mesurerPieces: (megaOctets: number, fichiers: number) => Promise<unknown> }).mesurerPieces = async (
  megaOctets,
  fichiers,
) => {
  await repartirDeZero();
  for (let rang = 0; rang < fichiers; rang += 1) {
    const module = catalogueModules[rang % catalogueModules.length]!;
    const fiche = await enregistrerFiche(module.table, { id: `banc-${module.id}-${rang}` }, "banc");
    await ajouterPieceJointe(module.table, fiche.id, scan(megaOctets << 20), `scan-${rang}.pdf`, "banc");
  }
  // The host's side of the bridge: each part decoded and kept as the file on disk would be.
  let parties: Blob[] = [];
  Object.assign(window, {
    veldorPont: {
      invoke: async (commande: string, args: { contenuTexte?: string; premier?: boolean }) => {
        if (commande === "ajouter_fichier_local") {
          if (args.premier) parties = [];
          parties.push(new Blob([args.contenuTexte ?? ""]));
        }
        return commande === "terminer_fichier_local" ? "/banc/sauvegarde.veldor.json" : null;
      },
    },
  });
  const exportation = await observer(() => exporterSauvegarde(PHRASE, { nomOrganisme: "Banc" }, ouvrirEnregistrementParMorceaux));
  const fichier = new Blob(parties, { type: "application/json" });
  await repartirDeZero();
  let lignes = 0;
  const restauration = await observer(async () => {
    lignes = (await restaurerFichierSauvegarde(fichier, PHRASE, "banc")).lignesRestaurees;
  });
  return { exportation, restauration, lignes, octets: fichier.size };
};
