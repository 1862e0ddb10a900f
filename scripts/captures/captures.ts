// The README's pictures, taken from the real executable under Xvfb: a new
// installation with the sample records, its dashboard and a module's list,
// then a second instance at phone width signed in as a guest through the
// first one's sharing server (on 127.0.0.1).
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { dossiersTemporaires, Pilote, type Session } from "../../tests/desktop/webdriver";

export const dossierCaptures = resolve(import.meta.dirname, "../../docs/captures");

const PIN = "246810";
const MOT_DE_PASSE_INITIAL = "initial1";
const PIN_INITIAL = "111111";
const largeurBureau = 1280;
const hauteurBureau = 800;
const telephone = { largeur: 390, hauteur: 844 };

const contient = (texte: string) => `return document.body.innerText.includes(${JSON.stringify(texte)})`;

/** The input that a label's text names. */
const champ = (session: Session, libelle: string) =>
  session.element(
    `const label = [...document.querySelectorAll("label")].find((l) => l.textContent.includes(arguments[0]));
     return label ? (label.control ?? label.querySelector("input")) : null;`,
    libelle,
  );

/** Back to the top of every scrolled area, then waits until the page has drawn what it shows and no font or picture is still loading. */
async function stable(session: Session): Promise<void> {
  await session.executerAsync(`
    const fini = arguments[arguments.length - 1];
    for (const zone of [document.scrollingElement, ...document.querySelectorAll("*")]) if (zone?.scrollTop) zone.scrollTop = 0;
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
export async function installationAvecExemples(session: Session): Promise<void> {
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

/** Sharing started and a collaborator invited; answers the server's loopback address and the code. */
async function inviterCollaborateur(session: Session): Promise<{ base: string; code: string }> {
  await session.cliquer(await session.bouton("Équipe"));
  await session.attendre(contient("Partage Wi-Fi local multi-appareils"), 30000);
  await session.cliquer(await session.bouton("Activer le partage Wi-Fi local"));
  const badge = `document.querySelector('[data-testid="badge-partage"]')?.textContent ?? ""`;
  await session.attendre(`return (${badge}).startsWith("Actif · http://")`, 30000);
  const adresse = (await session.executer<string>(`return ${badge}`)).slice("Actif · ".length);

  await session.saisir(await champ(session, "Nom complet *"), "Julie Mabiala");
  await session.saisir(await champ(session, "Identifiant *"), "julie");
  await session.saisir(await champ(session, "Mot de passe *"), MOT_DE_PASSE_INITIAL);
  await session.saisir(await champ(session, "PIN (6 chiffres) *"), PIN_INITIAL);
  await session.cliquer(await session.bouton("Créer collaborateur & invitation 15 min"));
  const message = `document.querySelector(".veldor-partage-message")?.textContent ?? ""`;
  await session.attendre(`return /Invitation \\d{6}/.test(${message})`, 60000);
  const code = (await session.executer<string>(`return ${message}`)).match(/Invitation (\d{6})/)![1]!;
  return { base: `http://127.0.0.1:${new URL(adresse).port}`, code };
}

/** The guest opens the invitation link, personalises the first access and reaches the shared file. */
async function rejoindre(session: Session, base: string, code: string): Promise<void> {
  await session.naviguer(`${base}/rejoindre-equipe?invite=${code}`);
  await session.attendre(contient("Rejoindre l'équipe"), 60000);
  await session.cliquer(await session.bouton("Valider le code d'invitation"));
  await session.attendre(contient("Invitation validée pour Julie Mabiala"), 30000);
  const saisies: [string, string][] = [
    ["Mot de passe initial (remis par le Propriétaire) *", MOT_DE_PASSE_INITIAL],
    ["Code PIN initial à 6 chiffres *", PIN_INITIAL],
    ["Nouveau mot de passe personnel (6+ car.) *", "personnel"],
    ["Confirmer le nouveau mot de passe *", "personnel"],
    ["Nouveau PIN (6 chiffres) *", "222222"],
    ["Confirmer le nouveau PIN *", "222222"],
  ];
  for (const [libelle, texte] of saisies) await session.saisir(await champ(session, libelle), texte);
  await session.cliquer(await session.bouton("Enregistrer mes accès et ouvrir l'application"));
  await session.attendre(contient("Connecté au Wi-Fi équipe"), 120000);
  await session.attendre(
    `const total = document.querySelector('[data-testid="total-enregistrements"]');
     return total !== null && Number(total.textContent) > 0;`,
    60000,
  );
}

/** An instance of the executable with folders of its own, for the time of `travail`. */
export async function avecExecutable<T>(travail: (session: Session) => Promise<T>): Promise<T> {
  const dossiers = dossiersTemporaires();
  const pilote = new Pilote();
  try {
    await pilote.demarrer({ HOME: dossiers.maison, XDG_DATA_HOME: dossiers.donnees, LOCALAPPDATA: "", USERPROFILE: "" });
    const session = await pilote.ouvrirSession();
    try {
      return await travail(session);
    } finally {
      await session.fermer().catch(() => undefined);
    }
  } finally {
    await pilote.arreter();
    dossiers.nettoyer();
  }
}

/** A second instance of the executable, with its own folders, at phone width. */
function capturerInvite(base: string, code: string): Promise<string> {
  return avecExecutable(async (session) => {
    await session.redimensionner(telephone.largeur, telephone.hauteur);
    await rejoindre(session, base, code);
    return enregistrer(session, "invite-telephone.png");
  });
}

export async function prendreCaptures(): Promise<string[]> {
  mkdirSync(dossierCaptures, { recursive: true });
  return avecExecutable(async (session) => {
    await session.redimensionner(largeurBureau, hauteurBureau);
    await installationAvecExemples(session);
    const ecrites = [await enregistrer(session, "tableau-de-bord.png")];

    await session.cliquer(await session.bouton("Vœux d'universités et admissions"));
    await session.attendre(`return document.querySelectorAll("table tbody tr").length > 0`, 30000);
    ecrites.push(await enregistrer(session, "liste-module.png"));

    const { base, code } = await inviterCollaborateur(session);
    ecrites.push(await capturerInvite(base, code));
    return ecrites;
  });
}
