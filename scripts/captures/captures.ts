// The README's pictures, taken from the real executable under Xvfb: a new
// installation with the sample records, its dashboard and a module's list.
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { dossiersTemporaires, Pilote, type Session } from "../../tests/desktop/webdriver";

export const dossierCaptures = resolve(import.meta.dirname, "../../docs/captures");

const PIN = "246810";
const largeurBureau = 1280;
const hauteurBureau = 800;

const contient = (texte: string) => `return document.body.innerText.includes(${JSON.stringify(texte)})`;

/** The input that a label's text names. */
const champ = (session: Session, libelle: string) =>
  session.element(
    `const label = [...document.querySelectorAll("label")].find((l) => l.textContent.includes(arguments[0]));
     return label ? (label.control ?? label.querySelector("input")) : null;`,
    libelle,
  );

/** Waits until the page has drawn what it shows and no font or picture is still loading. */
async function stable(session: Session): Promise<void> {
  await session.executerAsync(`
    const fini = arguments[arguments.length - 1];
    Promise.all([document.fonts.ready, ...[...document.images].map((i) => i.decode().catch(() => undefined))])
      .then(() => requestAnimationFrame(() => requestAnimationFrame(() => fini(true))));`);
}

async function enregistrer(session: Session, nom: string): Promise<string> {
  await stable(session);
  const chemin = join(dossierCaptures, nom);
  writeFileSync(chemin, await session.capture());
  return chemin;
}

/** Owner created through the set-up assistant, then the samples of the five modules loaded. */
async function installationAvecExemples(session: Session): Promise<void> {
  await session.attendre(contient("Initialisation de l'appareil maître"), 60000);
  await session.saisir(await champ(session, "Code PIN personnel (6 chiffres)"), PIN);
  await session.cliquer(await session.bouton("Configurer ma structure"));
  await session.saisir(await champ(session, "Nom de votre structure"), "Cabinet Horizon Études");
  await session.saisir(await champ(session, "Nom complet du signataire"), "Awa Ndiaye");
  await session.cliquer(await session.bouton("Créer le compte et démarrer"));
  // The 600,000-iteration PIN derivation runs in the web view.
  await session.attendre(contient("Tableau de bord — Cabinet Horizon Études"), 120000);
  await session.cliquer(await session.bouton("Charger des exemples (5 modules)"));
  await session.attendre(
    `const total = document.querySelector('[data-testid="total-enregistrements"]');
     return total !== null && Number(total.textContent) > 0;`,
    60000,
  );
}

export async function prendreCaptures(): Promise<string[]> {
  mkdirSync(dossierCaptures, { recursive: true });
  const dossiers = dossiersTemporaires();
  const pilote = new Pilote();
  const ecrites: string[] = [];
  try {
    await pilote.demarrer({ HOME: dossiers.maison, XDG_DATA_HOME: dossiers.donnees, LOCALAPPDATA: "", USERPROFILE: "" });
    const session = await pilote.ouvrirSession();
    try {
      await session.redimensionner(largeurBureau, hauteurBureau);
      await installationAvecExemples(session);
      ecrites.push(await enregistrer(session, "tableau-de-bord.png"));

      await session.cliquer(await session.bouton("Vœux d'universités et admissions"));
      await session.attendre(`return document.querySelectorAll("table tbody tr").length > 0`, 30000);
      ecrites.push(await enregistrer(session, "liste-module.png"));
    } finally {
      await session.fermer().catch(() => undefined);
    }
  } finally {
    await pilote.arreter();
    dossiers.nettoyer();
  }
  return ecrites;
}
