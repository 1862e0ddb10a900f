// The real executable in a real window (Xvfb), driven through WebKitWebDriver.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { dossiersTemporaires, Pilote, type Session } from "./webdriver";

// A new installation: once loaded, the interface shows the set-up assistant.
const texteAssistant = "Initialisation de l'appareil maître";
const pageChargee = `return document.readyState === "complete" && document.body.innerText.includes(${JSON.stringify(texteAssistant)})`;

describe("fenêtre de l'application", () => {
  const dossiers = dossiersTemporaires();
  const pilote = new Pilote();
  let session: Session;

  beforeAll(async () => {
    await pilote.demarrer({ HOME: dossiers.maison, XDG_DATA_HOME: dossiers.donnees, LOCALAPPDATA: "" });
    session = await pilote.ouvrirSession();
    await session.attendre(pageChargee);
  });

  afterAll(async () => {
    await session?.fermer().catch(() => undefined);
    await pilote.arreter();
    dossiers.nettoyer();
  });

  it("montre la page d'entrée et l'assistant d'une nouvelle installation", async () => {
    expect(await session.titre()).toBe("VELDOR Orvanel Pro — Application hors ligne VELDOR");
    const racine = await session.executer<{ lang: string; theme: string; url: string; secure: boolean }>(
      `return { lang: document.documentElement.lang, theme: document.documentElement.dataset.theme,
                url: location.href, secure: window.isSecureContext }`,
    );
    expect(racine).toEqual({ lang: "fr", theme: "clair", url: "veldor://app/index.html", secure: true });
    expect(await session.executer<string>(`return document.getElementById("root").innerText`)).toContain(texteAssistant);
  });

  it("ouvre IndexedDB et charge les fichiers statiques", async () => {
    const base = await session.executerAsync<string>(`
      const fini = arguments[arguments.length - 1];
      const requete = indexedDB.open("veldor-essai", 1);
      requete.onupgradeneeded = () => requete.result.createObjectStore("s");
      requete.onsuccess = () => { const nom = requete.result.name; requete.result.close(); fini(nom); };
      requete.onerror = () => fini("erreur : " + requete.error);`);
    expect(base).toBe("veldor-essai");

    const fichiers = await session.executerAsync<Array<{ statut: number; type: string | null; debut: string }>>(`
      const fini = arguments[arguments.length - 1];
      Promise.all(["./icones/menu.svg", "./favicon.svg"].map(async (chemin) => {
        const reponse = await fetch(chemin);
        const texte = await reponse.text();
        return { statut: reponse.status, type: reponse.headers.get("content-type"), debut: texte.slice(0, 4) };
      })).then(fini, (e) => fini(String(e)));`);
    expect(fichiers).toEqual([
      { statut: 200, type: "image/svg+xml", debut: "<svg" },
      { statut: 200, type: "image/svg+xml", debut: "<svg" },
    ]);
  });

  it("offre le pont natif et refuse une commande inconnue en la nommant", async () => {
    const resultat = await session.executerAsync<{ memeObjet: boolean; refus: unknown }>(`
      const fini = arguments[arguments.length - 1];
      const pont = window.__VELDOR_HOTE__;
      pont.invoke("commande_inconnue", {}).then(
        (valeur) => fini({ memeObjet: pont === window.veldorPont, refus: "résolue : " + JSON.stringify(valeur) }),
        (raison) => fini({ memeObjet: pont === window.veldorPont, refus: raison }));`);
    expect(resultat.memeObjet).toBe(true);
    expect(typeof resultat.refus).toBe("string");
    expect(resultat.refus).toContain("commande_inconnue");
  });

  it("ne répond qu'au pont du cadre principal : un message posté à la main ou depuis un sous-cadre est refusé", async () => {
    const POSTER_SANS_CLE = `
      const fini = arguments[arguments.length - 1];
      const canal = window.webkit?.messageHandlers?.veldorPont;
      if (!canal) return fini({ pont: typeof window.veldorPont, canal: "absent" });
      canal.postMessage(JSON.stringify({ commande: "etat_serveur_wifi", args: {} })).then(
        (valeur) => fini({ pont: typeof window.veldorPont, canal: "répondu : " + JSON.stringify(valeur) }),
        (raison) => fini({ pont: typeof window.veldorPont, canal: String(raison?.message ?? raison) }));`;
    const refus = "Pont natif refusé à cette page.";
    expect(await session.executerAsync(POSTER_SANS_CLE)).toEqual({ pont: "object", canal: refus });

    await session.executerAsync(`
      const fini = arguments[arguments.length - 1];
      const cadre = document.createElement("iframe");
      cadre.id = "cadre-essai";
      cadre.src = "data:text/html,<p>Sous-cadre</p>";
      cadre.onload = () => fini(true);
      document.body.append(cadre);`);
    await session.cadre(0);
    try {
      const dansLeCadre = await session.executerAsync(POSTER_SANS_CLE);
      // The sub-frame has the channel, not the bridge object and its key.
      expect(dansLeCadre).toEqual({ pont: "undefined", canal: refus });
    } finally {
      await session.cadre(null);
      await session.executer(`document.getElementById("cadre-essai").remove();`);
    }
  });

  it("sert index.html pour un chemin sans entrée", async () => {
    const repli = await session.executerAsync<{ type: string | null; titre: boolean }>(`
      const fini = arguments[arguments.length - 1];
      fetch("./dossier/inconnu.js").then(async (r) => fini({ type: r.headers.get("content-type"),
        titre: (await r.text()).includes("<title>VELDOR Orvanel Pro — Application hors ligne VELDOR</title>") }),
        (e) => fini(String(e)));`);
    expect(repli).toEqual({ type: "text/html; charset=utf-8", titre: true });

    await session.naviguer("veldor://app/page-inexistante");
    await session.attendre(pageChargee);
    expect(await session.titre()).toBe("VELDOR Orvanel Pro — Application hors ligne VELDOR");
    expect(await session.executer<string>(`return location.pathname`)).toBe("/page-inexistante");
  });

  it("ne descend jamais sous 360 × 560", async () => {
    const initial = await session.rectangle();
    expect([initial.width, initial.height]).toEqual([1200, 800]);
    await session.redimensionner(200, 300).catch(() => undefined);
    await new Promise((ok) => setTimeout(ok, 500));
    const apres = await session.rectangle();
    expect(apres.width).toBeGreaterThanOrEqual(360);
    expect(apres.height).toBeGreaterThanOrEqual(560);
    expect(apres.width).toBeLessThan(1200);
  });
});

describe("données du site entre deux lancements", () => {
  const dossiers = dossiersTemporaires();
  const pilote = new Pilote();

  afterAll(async () => {
    await pilote.arreter();
    dossiers.nettoyer();
  });

  it("retrouve le stockage local et IndexedDB après un redémarrage", async () => {
    await pilote.demarrer({ HOME: dossiers.maison, XDG_DATA_HOME: dossiers.donnees, LOCALAPPDATA: "" });
    const premiere = await pilote.ouvrirSession();
    await premiere.attendre(pageChargee);
    await premiere.executerAsync(`
      const fini = arguments[arguments.length - 1];
      localStorage.setItem("veldor-essai", "conservé");
      const requete = indexedDB.open("veldor-persistance", 1);
      requete.onupgradeneeded = () => requete.result.createObjectStore("s");
      requete.onsuccess = () => {
        const tx = requete.result.transaction("s", "readwrite");
        tx.objectStore("s").put("fiche", "cle");
        tx.oncomplete = () => { requete.result.close(); fini(true); };
      };`);
    await premiere.fermer();

    const seconde = await pilote.ouvrirSession();
    await seconde.attendre(pageChargee);
    const relu = await seconde.executerAsync<{ local: string | null; idb: unknown }>(`
      const fini = arguments[arguments.length - 1];
      const requete = indexedDB.open("veldor-persistance", 1);
      requete.onsuccess = () => {
        const lecture = requete.result.transaction("s").objectStore("s").get("cle");
        lecture.onsuccess = () => fini({ local: localStorage.getItem("veldor-essai"), idb: lecture.result });
      };`);
    await seconde.fermer();
    expect(relu).toEqual({ local: "conservé", idb: "fiche" });
  });
});
