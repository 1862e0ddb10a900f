// The owner's team screen: sharing, collaborators, invitations and accounts;
// the sync package card sits at its bottom.
import { useShell } from "../socle/ContexteShell";
import { CarteCollaborateurs } from "./CarteCollaborateurs";
import { CartePaquetsSync } from "./CartePaquetsSync";
import { CartePartage } from "./CartePartage";
import "../ecrans/ecrans.css";
import "./equipe.css";
import "./partage.css";

export function EcranEquipe() {
  const { messageEquipe, annoncerEquipe } = useShell();
  return (
    <main className="veldor-ecran veldor-equipe">
      <h1 className="veldor-ecran-titre">Équipe &amp; Wi-Fi local</h1>
      <CartePartage message={messageEquipe} annoncer={annoncerEquipe} />
      <CarteCollaborateurs annoncer={annoncerEquipe} />
      <CartePaquetsSync />
    </main>
  );
}
