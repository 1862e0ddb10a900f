// The desktop reminder as the desktop shows it: the real executable on a
// session bus with a notification daemon, a new installation whose samples
// hold overdue deadlines, then the whole screen, notification included.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { avecExecutable, dossierCaptures, installationAvecExemples } from "./captures";

const captureEcran = resolve(import.meta.dirname, "../../build/capture_ecran");

export async function prendreCaptures(): Promise<string[]> {
  mkdirSync(dossierCaptures, { recursive: true });
  return avecExecutable(async (session) => {
    await session.redimensionner(1100, 760);
    await installationAvecExemples(session);
    // The samples' deadlines of early December are overdue: the reminder goes once they are counted.
    await new Promise((fin) => setTimeout(fin, 4000));
    const chemin = join(dossierCaptures, "rappel-bureau.png");
    execFileSync(captureEcran, [chemin]);
    return [chemin];
  });
}
