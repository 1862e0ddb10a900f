// The owner's team screen. The sync package card sits at its bottom.
import { useShell } from "../shell/ContexteShell";
import { CartePaquetsSync } from "./CartePaquetsSync";
import "../shell/ecrans/ecrans.css";
import "./equipe.css";

export function EcranEquipe() {
  const { messageEquipe } = useShell();
  return (
    <main className="veldor-ecran veldor-equipe">
      <h1 className="veldor-ecran-titre">Équipe &amp; Wi-Fi local</h1>
      {messageEquipe !== "" && (
        <div className="veldor-panneau veldor-message veldor-equipe-message" role="status">
          <p>{messageEquipe}</p>
        </div>
      )}
      <CartePaquetsSync />
    </main>
  );
}
