// The sharing loop when things break: the owner's executable killed while it
// applies a pulled batch or before it could store one, the LAN server stopped
// and started while guests write. Each case ends with the owner's store compared with every answer
// the server gave: each accepted change present once, no refused one.
import { afterEach, describe, expect, it } from "vitest";
import { lancerChromium } from "../e2e/navigateur";
import { nouveauVoeu, ouvrirModule, rejoindre } from "../e2e/partage/etapesInvite";
import { bilanSain } from "./partage/bilan";
import { BancPartage, resumeBilan } from "./partage/charge";
import { activerPartage, creerCollaborateur, ouvrirEquipe } from "./partage/equipeProprietaire";
import { contient } from "./webdriver";

let banc: BancPartage | undefined;
afterEach(async () => {
  await banc?.fermer();
  banc = undefined;
});

/**
 * Inside the owner's window: waits until a stored batch of at least `minimum`
 * mutations is partly written (between a quarter and a half, so that part is
 * still to write when the kill lands).
 */
const ATTENDRE_LOT_ENTAME = `
  const [minimum, fin] = arguments;
  const lire = () => new Promise((ok) => {
    const demande = indexedDB.open("veldor_com_veldor_orvanel");
    demande.onsuccess = () => {
      const base = demande.result;
      const meta = base.transaction("meta").objectStore("meta");
      const lot = meta.get("lot_wifi_en_attente");
      const rang = meta.get("lot_wifi_applique");
      rang.onsuccess = () => { base.close(); ok({ taille: lot.result?.valeur?.mutations?.length ?? 0, rang: rang.result?.valeur ?? 0 }); };
    };
  });
  const limite = Date.now() + 100000;
  const tour = async () => {
    const { taille, rang } = await lire();
    if (taille >= minimum && rang >= Math.max(1, taille / 4) && rang < taille / 2) return fin({ taille, rang });
    if (Date.now() > limite) return fin(null);
    setTimeout(tour, 5);
  };
  tour();`;

/**
 * Inside the owner's window: the next pull that hands a batch gets it, and the
 * page never sees it (its cycle waits forever), as if the window died right
 * after the host answered. Gives the batch's size.
 */
const RETENIR_LOT = `
  const fin = arguments[0];
  const canal = window.webkit.messageHandlers.veldorPont;
  const envoyer = canal.postMessage.bind(canal);
  canal.postMessage = (message) => {
    const suivi = envoyer(message);
    if (!message.slice(0, 100).includes('"commande":"tirer_mutations_wifi"')) return suivi;
    return suivi.then((reponse) => {
      const tirage = JSON.parse(typeof reponse === "string" ? reponse : JSON.stringify(reponse));
      if (typeof tirage.lot !== "string" || tirage.mutations.length === 0) return reponse;
      fin(tirage.mutations.length);
      return new Promise(() => undefined);
    });
  };
  setTimeout(() => fin(null), 100000);`;

describe("partage Wi-Fi sous pannes : rien de perdu, rien de doublé", { timeout: 420000 }, () => {
  it("l'exécutable tué pendant l'application d'un lot tiré, d'autres modifications acceptées en attente : au redémarrage tout est appliqué une fois", async () => {
    banc = new BancPartage();
    await banc.preparer(6);
    await banc.travailler(3000);
    // The owner's page is kept busy while guests write, so the next pull takes a large batch at once;
    // guests write on through the kill, so what the host accepts meanwhile waits in its queue.
    const occupee = banc.session.executer(`const fin = Date.now() + 6000; while (Date.now() < fin) {} return true;`);
    await new Promise((ok) => setTimeout(ok, 300));
    const travail = banc.travailler(12000);
    await occupee;
    const lot = await banc.session.executerAsync<{ taille: number; rang: number } | null>(ATTENDRE_LOT_ENTAME, 40);
    await banc.tuerProprietaire();
    const tueA = new Date().toISOString();
    const enFile = banc.accepteesDepuisLeDernierLot();
    await travail;
    expect(lot, "aucun lot entamé vu").not.toBeNull();
    console.log(`lot de ${lot!.taille} mutations, ${lot!.rang} écrites quand l'exécutable a été tué ; ${enFile} autres acceptées en file sur l'hôte`);

    await banc.redemarrerProprietaire();
    await banc.reprendrePartage();
    await banc.viderFiles();
    const bilan = await banc.comparer();
    console.log(`après redémarrage : ${resumeBilan(bilan)}, envois hors ligne ${banc.registre.horsLigne}`, bilan.details.slice(0, 10));
    const apres = await banc.session.executerAsync<number>(
      `const [auteurs, depuis, fin] = arguments;
       const demande = indexedDB.open("veldor_com_veldor_orvanel");
       demande.onsuccess = () => {
         const r = demande.result.transaction("journal").objectStore("journal").getAll();
         r.onsuccess = () => fin(r.result.filter((e) => auteurs.includes(e.utilisateur) && e.horodatage > depuis).length);
       };`,
      banc.auteurs,
      tueA,
    );
    // The batch was cut: part of it was written before the kill, the rest after the restart.
    expect(apres).toBeGreaterThan(0);
    expect(enFile, "aucune modification en file sur l'hôte au moment de l'arrêt").toBeGreaterThan(0);
    expect(bilan.acceptees).toBeGreaterThan(lot!.taille + enFile - 1);
    expect(bilanSain(bilan), resumeBilan(bilan)).toBe(true);
    expect(await banc.chaine()).toMatch(/^Chaîne SHA-256 intacte/);
  });

  it("l'exécutable tué entre la remise d'un lot par l'hôte et son stockage par la page : l'hôte le remet, appliqué une fois", async () => {
    banc = new BancPartage();
    await banc.preparer(6);
    await banc.travailler(3000);
    const travail = banc.travailler(8000);
    await new Promise((ok) => setTimeout(ok, 1000));
    const retenu = await banc.session.executerAsync<number | null>(RETENIR_LOT);
    await banc.tuerProprietaire();
    await travail;
    expect(retenu, "aucun lot remis vu").not.toBeNull();
    console.log(`lot de ${retenu} mutations remis à la page et jamais stocké quand l'exécutable a été tué`);

    await banc.redemarrerProprietaire();
    await banc.reprendrePartage();
    await banc.viderFiles();
    const bilan = await banc.comparer();
    console.log(`après redémarrage : ${resumeBilan(bilan)}`, [...bilan.anomalies, ...bilan.details].slice(0, 10));
    expect(bilanSain(bilan), resumeBilan(bilan)).toBe(true);
    expect(await banc.chaine()).toMatch(/^Chaîne SHA-256 intacte/);
  });

  it("serveur Wi-Fi arrêté puis relancé pendant que les invités écrivent : les opérations en file arrivent une fois", async () => {
    banc = new BancPartage();
    await banc.preparer(6);
    const travail = banc.travailler(24000);
    await new Promise((ok) => setTimeout(ok, 6000));
    await banc.session.cliquer(await banc.session.bouton("Arrêter le partage Wi-Fi"));
    await banc.session.attendre(contient("Serveur Wi-Fi arrêté"), 60000);
    await new Promise((ok) => setTimeout(ok, 5000));
    await banc.reprendrePartage();
    await travail;
    await banc.viderFiles();
    const bilan = await banc.comparer();
    console.log(`serveur relancé : ${resumeBilan(bilan)}, envois hors ligne ${banc.registre.horsLigne}`, bilan.details.slice(0, 10));
    expect(banc.registre.horsLigne).toBeGreaterThan(0);
    expect(bilanSain(bilan), resumeBilan(bilan)).toBe(true);
    expect(await banc.chaine()).toMatch(/^Chaîne SHA-256 intacte/);
  });

  it("navigateur d'un invité rechargé avec des opérations en file : elles arrivent une fois", async () => {
    banc = new BancPartage();
    await banc.preparer(0);
    const code = await creerCollaborateur(banc.session, "Julie Mabiala", "julie", "gestionnaire");
    const navigateur = await lancerChromium();
    try {
      const page = await (await navigateur.newContext({ viewport: { width: 1280, height: 900 } })).newPage();
      await rejoindre(page, banc.base, code, "Julie Mabiala");
      await ouvrirModule(page);
      await banc.session.cliquer(await banc.session.bouton("Arrêter le partage Wi-Fi"));
      await page.getByText("Hors ligne (brouillons locaux actifs)").waitFor({ timeout: 60000 });
      const noms = ["Université hors ligne 1", "Université hors ligne 2", "Université hors ligne 3"];
      for (const nom of noms) {
        await nouveauVoeu(page, nom);
        await page.getByText(nom).first().waitFor({ timeout: 60000 });
      }
      await page.getByText("· 3 opération(s) en attente").waitFor({ timeout: 60000 });
      // Back online, each send reaches the server but its answer is lost on the way:
      // the guest keeps all three in its queue, though the server applied them.
      let envois = 0;
      await page.route("**/api/wifi/mutate", async (route) => {
        envois += 1;
        await route.fetch();
        await route.abort("connectionreset");
      });
      await ouvrirEquipe(banc.session);
      const base = await activerPartage(banc.session);
      expect(base).toBe(banc.base);
      await expect.poll(() => envois, { timeout: 60000 }).toBeGreaterThanOrEqual(1);
      const file = await page.evaluate(() => JSON.parse(localStorage.getItem("veldor-wifi-offline-queue") ?? "[]").length);
      expect(file).toBe(3);
      // A send caught in flight finishes as the others did (answer cut) before the route goes.
      await page.unrouteAll({ behavior: "wait" });
      await page.reload();
      await page.getByText("Connecté au Wi-Fi équipe").waitFor({ timeout: 60000 });
      await expect.poll(() => page.evaluate(() => localStorage.getItem("veldor-wifi-offline-queue")), { timeout: 60000 }).toBe("[]");

      const lu = async () =>
        banc!.session.executerAsync<{ noms: string[]; creations: number }>(
          `const [noms, fin] = arguments;
           const demande = indexedDB.open("veldor_com_veldor_orvanel");
           demande.onsuccess = () => {
             const t = demande.result.transaction(["voeux_universites", "journal"]);
             const fiches = t.objectStore("voeux_universites").getAll();
             const journal = t.objectStore("journal").getAll();
             journal.onsuccess = () => {
               const miennes = fiches.result.filter((f) => noms.includes(f.etablissement_ville));
               const cibles = new Set(miennes.map((f) => "voeux_universites:" + f.id));
               fin({ noms: miennes.map((f) => f.etablissement_ville).sort(), creations: journal.result.filter((e) => cibles.has(e.cible)).length });
             };
           };`,
          noms,
        );
      await expect.poll(lu, { timeout: 60000 }).toEqual({ noms, creations: 3 });
      // Several more pull cycles: nothing arrives a second time.
      await new Promise((ok) => setTimeout(ok, 6000));
      expect(await lu()).toEqual({ noms, creations: 3 });
      console.log(`rechargement : ${envois} envoi(s) sans réponse avant le rechargement, 3 fiches présentes une fois`);
    } finally {
      await navigateur.close();
    }
  });
});
