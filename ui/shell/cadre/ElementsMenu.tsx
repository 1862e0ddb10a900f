// Menu entries as buttons, marked when they lead to the current screen.
import { useShell } from "../../socle/ContexteShell";
import { Icone } from "../../socle/Icone";
import { estActive, type EntreeMenu, type SectionMenu } from "./menus";

/** The label; where a short one exists, each shows at its own widths (a hidden one is not read out). */
function Libelle({ entree }: { entree: EntreeMenu }) {
  if (entree.libelleCourt === undefined) return <span className="veldor-menu-libelle">{entree.libelle}</span>;
  return (
    <>
      <span className="veldor-menu-libelle veldor-tablet-only">{entree.libelleCourt}</span>
      <span className="veldor-menu-libelle veldor-hide-tablet">{entree.libelle}</span>
    </>
  );
}

export function BoutonEntree({ entree, classe }: { entree: EntreeMenu; classe: string }) {
  const { navigation, ouvrirEcran, ouvrirModule } = useShell();
  const active = estActive(entree, navigation);
  const { destination } = entree;
  return (
    <button
      type="button"
      className={active ? `${classe} veldor-actif` : classe}
      aria-current={active ? "page" : undefined}
      title={entree.libelleCourt === undefined ? undefined : entree.libelle}
      onClick={() =>
        destination.ecran === "module" && destination.moduleId
          ? ouvrirModule(destination.moduleId)
          : ouvrirEcran(destination.ecran, destination.reinitialiser)
      }
    >
      <Icone nom={entree.icone} />
      <Libelle entree={entree} />
    </button>
  );
}

/** The theme and lock items that end both drawers. */
export function EntreesSession({ titre, libelleVerrou }: { titre: string; libelleVerrou: { invite: string; proprietaire: string } }) {
  const { theme, basculerTheme, fermerSession, invite, naviguer } = useShell();
  return (
    <section className="veldor-tiroir-section" aria-label={titre}>
      <h2 className="veldor-tiroir-titre">{titre}</h2>
      <button
        type="button"
        className="veldor-tiroir-entree"
        onClick={() => {
          basculerTheme();
          naviguer({ type: "fermerTiroirs" });
        }}
      >
        <Icone nom={theme === "clair" ? "mode-sombre" : "mode-clair"} />
        <span className="veldor-menu-libelle">{theme === "clair" ? "Mode sombre" : "Mode clair"}</span>
      </button>
      <button type="button" className="veldor-tiroir-entree veldor-destructif" onClick={fermerSession}>
        <Icone nom="cadenas" />
        <span className="veldor-menu-libelle">{invite ? libelleVerrou.invite : libelleVerrou.proprietaire}</span>
      </button>
    </section>
  );
}

export function SectionsTiroir({ sections }: { sections: SectionMenu[] }) {
  return sections
    .filter((section) => section.entrees.length > 0)
    .map((section) => (
      <section key={section.titre} className="veldor-tiroir-section" aria-label={section.titre}>
        <h2 className="veldor-tiroir-titre">{section.titre}</h2>
        {section.entrees.map((entree) => (
          <BoutonEntree key={entree.cle} entree={entree} classe="veldor-tiroir-entree" />
        ))}
      </section>
    ));
}
