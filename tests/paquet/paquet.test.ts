// The Debian package as a user receives it: built by the project's script,
// checked by Debian's own tools, and started from its extracted files alone.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { dossiersTemporaires, Pilote } from "../desktop/webdriver";

const racine = resolve(import.meta.dirname, "../..");
const identifiant = "com.veldor.orvanel";
const fichiersAttendus = [
  "/usr/bin/veldor-orvanel",
  `/usr/share/applications/${identifiant}.desktop`,
  `/usr/share/metainfo/${identifiant}.metainfo.xml`,
  `/usr/share/icons/hicolor/256x256/apps/${identifiant}.png`,
  `/usr/share/icons/hicolor/512x512/apps/${identifiant}.png`,
  `/usr/share/icons/hicolor/scalable/apps/${identifiant}.svg`,
  "/usr/share/man/man1/veldor-orvanel.1.gz",
  "/usr/share/doc/veldor-orvanel/copyright",
  "/usr/share/doc/veldor-orvanel/changelog.gz",
];

/** Runs a tool and keeps its status and both outputs, whatever the status. */
function outil(commande: string, args: string[], options: { cwd?: string } = {}) {
  const resultat = spawnSync(commande, args, { encoding: "utf8", maxBuffer: 64 * 1024 * 1024, ...options });
  if (resultat.error) throw resultat.error;
  return { statut: resultat.status, sortie: resultat.stdout, erreurs: resultat.stderr };
}

const champDesktop = (texte: string, cle: string) => texte.match(new RegExp(`^${cle}=(.*)$`, "m"))?.[1];

let paquet = "";
let extrait = "";

beforeAll(() => {
  const sortie = execFileSync(join(racine, "scripts/paquet.sh"), { cwd: racine, encoding: "utf8", stdio: ["ignore", "pipe", "inherit"] });
  paquet = sortie.trim().split("\n").at(-1) ?? "";
  paquet = resolve(racine, paquet);
  extrait = mkdtempSync(join(tmpdir(), "veldor-paquet-"));
  execFileSync("dpkg-deb", ["-x", paquet, extrait]);
}, 1_800_000);

afterAll(() => {
  if (extrait) rmSync(extrait, { recursive: true, force: true });
});

describe("contenu et en-tête du paquet", () => {
  it("installe exactement les fichiers attendus, exécutable en 0755, le reste en 0644, tout à root", () => {
    const lignes = outil("dpkg-deb", ["--contents", paquet]).sortie.trim().split("\n");
    const fichiers = lignes
      .filter((ligne) => !ligne.startsWith("d"))
      .map((ligne) => {
        const [droits, proprietaire, , , , chemin] = ligne.split(/\s+/);
        return { droits, proprietaire, chemin: chemin?.replace(/^\./, "") };
      });
    expect(fichiers.map((f) => f.chemin).sort()).toEqual([...fichiersAttendus].sort());
    for (const fichier of fichiers) {
      expect(fichier.proprietaire, fichier.chemin).toBe("root/root");
      expect(fichier.droits, fichier.chemin).toBe(fichier.chemin === "/usr/bin/veldor-orvanel" ? "-rwxr-xr-x" : "-rw-r--r--");
    }
  });

  it("déclare nom, version, architecture, et une dépendance vers le paquet de chaque bibliothèque liée", () => {
    const champ = (nom: string) => outil("dpkg-deb", ["--field", paquet, nom]).sortie.trim();
    expect(champ("Package")).toBe("veldor-orvanel");
    expect(champ("Version")).toBe(JSON.parse(readFileSync(join(racine, "package.json"), "utf8")).version);
    expect(champ("Architecture")).toBe(outil("dpkg", ["--print-architecture"]).sortie.trim());
    expect(champ("Recommends")).toBe("xdg-utils");

    const dependances = champ("Depends")
      .split(",")
      .map((d) => d.trim().split(/\s|:/)[0]);
    // Each library the executable links to must be brought by a declared package.
    const executable = join(extrait, "usr/bin/veldor-orvanel");
    const necessaires = [...outil("readelf", ["-d", executable]).sortie.matchAll(/\(NEEDED\).*\[(.+)\]/g)].map((m) => m[1]!);
    expect(necessaires).toEqual(expect.arrayContaining(["libwebkit2gtk-4.1.so.0", "libgtk-3.so.0", "libbrotlidec.so.1"]));
    const chemins = new Map(
      outil("ldd", [executable])
        .sortie.split("\n")
        .map((ligne) => ligne.trim().split(/\s+/))
        .filter((mots) => mots[1] === "=>")
        .map((mots) => [mots[0]!, mots[2]!]),
    );
    for (const bibliotheque of necessaires) {
      const chemin = chemins.get(bibliotheque);
      expect(chemin, `${bibliotheque} introuvable`).toBeDefined();
      // With merged /usr, dpkg may have recorded the file under /lib or /usr/lib.
      const recherches = [chemin!, chemin!.replace(/^\/usr\//, "/"), `/usr${chemin}`].map((c) => outil("dpkg", ["-S", c]));
      const fournisseur = recherches.find((r) => r.statut === 0)?.sortie.split(":")[0] ?? "aucun paquet";
      expect(dependances, `${bibliotheque} (${fournisseur})`).toContain(fournisseur);
    }
    expect(outil("readelf", ["-d", executable]).sortie).not.toMatch(/RPATH|RUNPATH/);
  });
});

describe("outils de Debian", () => {
  it("desktop-file-validate accepte l'entrée de menu, qui nomme l'exécutable et une icône du paquet", () => {
    const entree = join(extrait, `usr/share/applications/${identifiant}.desktop`);
    const validation = outil("desktop-file-validate", [entree]);
    expect(validation.statut, validation.sortie + validation.erreurs).toBe(0);
    // A hint (two main categories, say) fails too.
    expect(validation.sortie + validation.erreurs).not.toMatch(/error|warning|hint/i);

    const texte = readFileSync(entree, "utf8");
    expect(champDesktop(texte, "Exec")).toBe("veldor-orvanel");
    expect(champDesktop(texte, "Categories")).toBe("Education;");
    expect(champDesktop(texte, "Icon")).toBe(identifiant);
    expect(champDesktop(texte, "Name")).toBe("VELDOR Orvanel Pro");
  });

  it("appstreamcli valide les métadonnées et l'arborescence installée (entrée de menu, icônes)", () => {
    const metadonnees = join(extrait, `usr/share/metainfo/${identifiant}.metainfo.xml`);
    const fichier = outil("appstreamcli", ["validate", "--no-net", "--pedantic", metadonnees]);
    expect(fichier.statut, fichier.sortie + fichier.erreurs).toBe(0);
    const arbre = outil("appstreamcli", ["validate-tree", "--no-net", extrait]);
    expect(arbre.statut, arbre.sortie + arbre.erreurs).toBe(0);

    const xml = readFileSync(metadonnees, "utf8");
    expect(xml).toContain(`<launchable type="desktop-id">${identifiant}.desktop</launchable>`);
    // Every screenshot has a French caption and is one of the pictures the screenshot script keeps.
    const captures = [...xml.matchAll(/<screenshot[^>]*>\s*<caption>([^<]+)<\/caption>\s*<image>([^<]+)<\/image>/g)];
    expect(captures.length).toBe(xml.match(/<screenshot[ >]/g)?.length);
    expect(captures.map((c) => c[2]!.split("/").at(-1)).sort()).toEqual(
      readdirSync(join(racine, "docs/captures")).filter((f) => f.endsWith(".png")).sort(),
    );
  });

  it("lintian ne relève aucune erreur", () => {
    const rapport = outil("lintian", ["--tag-display-limit", "0", paquet]);
    const erreurs = rapport.sortie.split("\n").filter((ligne) => ligne.startsWith("E:"));
    expect(erreurs, rapport.sortie + rapport.erreurs).toEqual([]);
    expect(rapport.statut, rapport.sortie + rapport.erreurs).toBe(0);
  });

  it("apt-get résout ses dépendances pour l'installer", () => {
    const simulation = outil("apt-get", ["install", "--simulate", "--no-install-recommends", `./${paquet.split("/").at(-1)}`], {
      cwd: resolve(paquet, ".."),
    });
    expect(simulation.statut, simulation.sortie + simulation.erreurs).toBe(0);
    expect(simulation.sortie).toMatch(/^Inst veldor-orvanel /m);
    expect(simulation.sortie).toMatch(/^Conf veldor-orvanel /m);
  });
});

describe("installation par cmake --install", () => {
  it("place sous un préfixe les mêmes fichiers que le paquet", () => {
    const prefixe = mkdtempSync(join(tmpdir(), "veldor-prefixe-"));
    try {
      outil("cmake", ["--install", join(racine, "build"), "--prefix", prefixe]);
      const installes = outil("find", [prefixe, "-type", "f"]).sortie.trim().split("\n").map((f) => f.slice(prefixe.length));
      expect(installes.sort()).toEqual(fichiersAttendus.map((f) => f.replace(/^\/usr/, "")).sort());
    } finally {
      rmSync(prefixe, { recursive: true, force: true });
    }
  });
});

describe("exécutable extrait du paquet, sans l'arbre de construction", () => {
  const dossiers = dossiersTemporaires();
  const pilote = new Pilote();

  afterAll(async () => {
    await pilote.arreter();
    dossiers.nettoyer();
  });

  it("montre l'assistant d'une nouvelle installation, dans une fenêtre de la classe de l'entrée de menu", async () => {
    await pilote.demarrer({ HOME: dossiers.maison, XDG_DATA_HOME: dossiers.donnees, LOCALAPPDATA: "" });
    const session = await pilote.ouvrirSession([], join(extrait, "usr/bin/veldor-orvanel"));
    try {
      await session.attendre(
        `return document.body.innerText.includes("Initialisation de l'appareil maître")`,
        60000,
      );
      expect(await session.executer<string>("return location.href")).toBe("veldor://app/index.html");

      const entree = readFileSync(join(extrait, `usr/share/applications/${identifiant}.desktop`), "utf8");
      const arbre = outil("xwininfo", ["-root", "-tree"]).sortie;
      const fenetre = arbre.split("\n").find((ligne) => ligne.includes('"VELDOR Orvanel Pro": ('));
      expect(fenetre, arbre).toBeDefined();
      const [, instance, classe] = fenetre!.match(/: \("([^"]*)" "([^"]*)"\)/) ?? [];
      expect(classe).toBe(champDesktop(entree, "StartupWMClass"));
      expect(instance).toBe(identifiant);
    } finally {
      await session.fermer().catch(() => undefined);
    }
  });
});
