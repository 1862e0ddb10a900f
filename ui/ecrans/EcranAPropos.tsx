import { EDITEUR, LOGO_APPLICATION, LOGO_EDITEUR, NOM_APPLICATION, TEXTE_OBJET, VERSION_APPLICATION } from "../socle/identite";
import "./ecrans.css";

/** Identity of the application and of its publisher. */
export function EcranAPropos() {
  return (
    <main className="veldor-ecran veldor-apropos">
      <div className="veldor-panneau">
        <div className="veldor-apropos-logos">
          <img src={LOGO_APPLICATION} alt="" width={58} height={58} />
          <img src={LOGO_EDITEUR} alt="" height={58} className="veldor-apropos-logo-editeur" />
        </div>
        <h1 className="veldor-ecran-titre">À propos — {NOM_APPLICATION}</h1>
        <p className="veldor-texte-secondaire">Version publique {VERSION_APPLICATION}</p>
        <p>{TEXTE_OBJET}</p>
        <p>
          <strong>Version publique :</strong> {VERSION_APPLICATION}
          <br />
          Support : {EDITEUR.telephoneSupportAffiche}
          <br />
          Contact : {EDITEUR.email}
        </p>
        <hr />
        <section className="veldor-apropos-editeur" aria-labelledby="veldor-apropos-editeur">
          <h2 id="veldor-apropos-editeur" className="veldor-panneau-titre">
            Éditeur officiel
          </h2>
          <p>
            <strong>{EDITEUR.nom}</strong> — {EDITEUR.slogan}
            <br />
            {EDITEUR.ville}
            <br />
            Assistance : {EDITEUR.telephoneSupportAffiche} · {EDITEUR.email}
          </p>
        </section>
      </div>
    </main>
  );
}
