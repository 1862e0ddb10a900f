// The header above the connect screen, the set-up assistant and the lock screen.
import { LogoApplication, LogoEditeur, TitreApplication } from "../../socle/Logos";

export function EnTeteReduit() {
  return (
    <header className="veldor-entete veldor-entete-reduit">
      <div className="veldor-entete-gauche">
        <LogoApplication />
        <LogoEditeur />
        <TitreApplication />
      </div>
    </header>
  );
}
