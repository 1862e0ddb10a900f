// A guest device before sign-in. Joining with an invitation and signing in
// over the LAN come with guest mode; until then the page says where it is.
import { LogoApplication } from "../cadre/Logos";
import { NOM_APPLICATION } from "../identite";
import type { DetectionInvite } from "./detecterModeInvite";

export function FaceConnexionInvite({ detection }: { detection: DetectionInvite }) {
  return (
    <main className="veldor-face-centree">
      <section className="veldor-panneau veldor-carte-connexion" aria-labelledby="veldor-connexion-titre">
        <LogoApplication taille={48} />
        <h1 id="veldor-connexion-titre" className="veldor-ecran-titre">
          Rejoindre l'équipe
        </h1>
        <p className="veldor-texte-secondaire">
          {NOM_APPLICATION} · {detection.structure_nom || "Réseau Wi-Fi local de l'équipe"}
        </p>
        <p>
          La connexion des collaborateurs depuis un téléphone ou un autre ordinateur n'est pas encore disponible dans cette
          version. Utilisez l'application sur l'appareil maître.
        </p>
      </section>
    </main>
  );
}
