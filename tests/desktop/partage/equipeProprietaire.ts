// The owner's steps in the executable's window: first start, team screen,
// sharing on, collaborators created with their invitation.
import { contient, type Session } from "../webdriver";

export const messageEquipe = (session: Session) =>
  session.executer<string>(`return document.querySelector(".veldor-equipe-message")?.innerText ?? ""`);

/** The input that a label's text names, on the owner's team screen. */
const champEquipe = (session: Session, libelle: string) =>
  session.element(
    `const label = [...document.querySelectorAll(".veldor-collaborateurs label")].find((l) => l.textContent.trim() === arguments[0]);
     return label ? (label.control ?? label.querySelector("input, select")) : null;`,
    libelle,
  );

/** First start of a fresh installation: the owner's account with PIN 246810. */
export async function creerProprietaire(session: Session): Promise<void> {
  await session.attendre(contient("Initialisation de l'appareil maître"), 60000);
  await session.saisir(
    await session.element(
      `return [...document.querySelectorAll("label")].find((l) => l.textContent.includes("Code PIN personnel (6 chiffres)"))?.control ?? null`,
    ),
    "246810",
  );
  await session.cliquer(await session.bouton("Créer le compte et démarrer"));
  await session.attendre(contient("Tableau de bord — Mon Entreprise"), 60000);
}

export async function ouvrirEquipe(session: Session): Promise<void> {
  await session.cliquer(await session.bouton("Équipe"));
  await session.attendre(contient("Partage Wi-Fi local multi-appareils"), 60000);
}

/** Turns sharing on from the team screen; gives the server's loopback base. */
export async function activerPartage(session: Session): Promise<string> {
  await session.cliquer(await session.bouton("Activer le partage Wi-Fi local"));
  await session.attendre(contient("Actif · http://"), 60000);
  const badge = await session.executer<string>(`return document.querySelector('[data-testid="badge-partage"]').innerText`);
  return `http://127.0.0.1:${new URL(badge.replace("Actif · ", "")).port}`;
}

/** Creates a collaborator with "initial1" / "111111"; gives the invitation code. */
export async function creerCollaborateur(session: Session, nom: string, identifiant: string, role: string): Promise<string> {
  await session.saisir(await champEquipe(session, "Nom complet *"), nom);
  await session.saisir(await champEquipe(session, "Identifiant *"), identifiant);
  await session.saisir(await champEquipe(session, "Mot de passe *"), "initial1");
  await session.saisir(await champEquipe(session, "PIN (6 chiffres) *"), "111111");
  await session.cliquer(await session.element(`return document.querySelector('.veldor-collaborateurs option[value="${role}"]')`));
  const avant = await messageEquipe(session);
  await session.cliquer(await session.bouton("Créer collaborateur & invitation 15 min"));
  await session.attendre(
    `const m = document.querySelector(".veldor-equipe-message")?.innerText ?? "";
     return m !== ${JSON.stringify(avant)} && m.startsWith("Collaborateur créé");`,
    60000,
  );
  return (await messageEquipe(session)).match(/Invitation (\d{6})/)![1]!;
}
