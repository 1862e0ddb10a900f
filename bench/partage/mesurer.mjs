// Sharing benchmark in Chromium, the owner's bridge on a real LAN server:
// (1) one pull cycle on the owner (pull, then what changed pushed, when
// anything did) with 1,000 records per module against 10 per module in the same
// run; (2) from a guest's click on "Enregistrer" to the record painted in the
// owner's open list (the owner pulls every 2 s, so this includes that wait).
// Usage: node bench/partage/mesurer.mjs [cycles per case, default 10] [saves, default 5]
import { resolve } from "node:path";
import { runnerImport } from "vite";

const { module: banc } = await runnerImport(resolve(import.meta.dirname, "banc.ts"), { configFile: false, logLevel: "warn" });
const cycles = Number(process.argv[2] ?? 10);
const enregistrements = Number(process.argv[3] ?? 5);

/** Inside the page: times of each bridge call, and the longest task seen. */
function espionnerPont() {
  const pont = window.veldorPont;
  const journal = [];
  window.__appelsPont = journal;
  window.__plusLongueTache = 0;
  new PerformanceObserver((liste) => {
    for (const tache of liste.getEntries()) window.__plusLongueTache = Math.max(window.__plusLongueTache, tache.duration);
  }).observe({ type: "longtask", buffered: false });
  window.veldorPont = {
    invoke: async (commande, args) => {
      const debut = performance.now();
      const reponse = await pont.invoke(commande, args);
      journal.push({ commande, debut, fin: performance.now() });
      return reponse;
    },
  };
}

async function mesurerLatence(proprietaire) {
  // A guest's save painted in the owner's list.
  const code = await (async () => {
    const carte = proprietaire.locator(".veldor-collaborateurs");
    await carte.getByLabel("Nom complet *").fill("Julie Mabiala");
    await carte.getByLabel("Identifiant *").fill("julie");
    await carte.getByLabel("Mot de passe *").fill("initial1");
    await carte.getByLabel("PIN (6 chiffres) *").fill("111111");
    await carte.getByRole("button", { name: "Créer collaborateur & invitation 15 min" }).click();
    await proprietaire.getByText(/^Collaborateur créé/).waitFor({ timeout: 60000 });
    return (await proprietaire.locator(".veldor-equipe-message").innerText()).match(/Invitation (\d{6})/)[1];
  })();
  const urlBase = (await proprietaire.getByTestId("badge-partage").innerText()).replace("Actif · ", "");
  const invite = await (await navigateurBanc.newContext({ viewport: { width: 1280, height: 900 } })).newPage();
  await banc.rejoindre(invite, banc.adresseBoucle(urlBase), code, "Julie Mabiala");
  await banc.ouvrirModule(invite);
  await banc.ouvrirModule(proprietaire);
  const latences = [];
  for (let rang = 0; rang < enregistrements; rang += 1) {
    const universite = `Université mesurée ${rang + 1}`;
    await proprietaire.evaluate((texte) => {
      delete window.__peint;
      const observateur = new MutationObserver(() => {
        if (!document.querySelector(".veldor-tableau")?.textContent?.includes(texte)) return;
        observateur.disconnect();
        requestAnimationFrame(() => setTimeout(() => (window.__peint = Date.now())));
      });
      observateur.observe(document, { subtree: true, childList: true, characterData: true });
    }, universite);
    await invite.evaluate(() => {
      delete window.__clic;
      addEventListener("click", (e) => {
        if (e.target.closest("button")?.textContent?.trim() === "Enregistrer") window.__clic = Date.now();
      }, { capture: true });
    });
    await banc.nouveauVoeu(invite, universite);
    const peint = await (await proprietaire.waitForFunction(() => window.__peint, null, { timeout: 30000, polling: 50 })).jsonValue();
    const clic = await invite.evaluate(() => window.__clic);
    latences.push(peint - clic);
  }
  console.log(`enregistrement d'un invité → fiche peinte chez le Propriétaire (${latences.length} fois) : ${banc.resume(latences)}`);
  await invite.context().close();
}

let navigateurBanc;
const bancInterface = await banc.preparerBanc();
navigateurBanc = bancInterface.navigateur;
const hote = new banc.HotePartage();
try {
  const proprietaire = await bancInterface.nouvelleInstallation(async (page) => {
    await hote.brancher(page);
    await page.addInitScript(espionnerPont);
  });
  const resultats = [];
  for (const parModule of [10, 1000]) {
    // The same installation grows from 10 to 1,000 records per module.
    for (const module of banc.catalogueModules) {
      await banc.ajouterFiches(proprietaire, module.table, banc.fichesSemblables(module, parModule - (parModule === 1000 ? 10 : 0)));
    }
    await proprietaire.reload();
    await proprietaire.getByText("Équipe", { exact: true }).first().click();
    const bouton = proprietaire.getByRole("button", { name: "Activer le partage Wi-Fi local" });
    if (await bouton.count()) await bouton.click();
    await proprietaire.getByText("Actif · http://").waitFor();
    await proprietaire.evaluate(() => {
      window.__appelsPont.length = 0;
      window.__plusLongueTache = 0;
    });
    // The 2-second timer runs the cycles; a cycle pushes only what changed since the last push.
    await proprietaire.waitForFunction((n) => window.__appelsPont.filter((a) => a.commande === "tirer_mutations_wifi").length >= n, cycles + 1, {
      timeout: 120000,
      polling: 200,
    });
    const { appels, tache } = await proprietaire.evaluate(() => ({ appels: window.__appelsPont, tache: window.__plusLongueTache }));
    const durees = { cycle: [], snapshot: [], push: [] };
    for (const [rang, appel] of appels.entries()) {
      if (appel.commande !== "tirer_mutations_wifi") continue;
      const suivants = appels.slice(rang + 1);
      const prochain = suivants.findIndex((a) => a.commande === "tirer_mutations_wifi");
      const push = suivants.slice(0, prochain < 0 ? undefined : prochain).find((a) => a.commande.startsWith("maj_"));
      if (!push) {
        durees.cycle.push(appel.fin - appel.debut);
        continue;
      }
      durees.cycle.push(push.fin - appel.debut);
      durees.snapshot.push(push.debut - appel.fin);
      durees.push.push(push.fin - push.debut);
    }
    for (const cle of Object.keys(durees)) durees[cle] = durees[cle].slice(1, cycles + 1);
    resultats.push({ parModule, durees, tache });
    // The guest's path is measured on the small installation, with the 2-second cycle as the owner runs it.
    if (parModule === 10) await mesurerLatence(proprietaire);
  }
  for (const { parModule, durees, tache } of resultats) {
    console.log(`${parModule} fiches par module (${durees.cycle.length} cycles) :`);
    console.log(`  cycle complet (tirage → snapshot poussé) : ${banc.resume(durees.cycle)}`);
    console.log(`  construction du snapshot dans la page    : ${banc.resume(durees.snapshot)}`);
    console.log(`  poussée à l'hôte (${durees.push.length} poussées)          : ${banc.resume(durees.push)}`);
    console.log(`  plus longue tâche du fil principal        : ${tache.toFixed(0)} ms`);
  }
  const [petit, grand] = resultats;
  console.log(`rapport cycle 1 000 / 10 : × ${(banc.mediane(grand.durees.cycle) / banc.mediane(petit.durees.cycle)).toFixed(1)}`);

} finally {
  await bancInterface.fermer();
  await hote.fermer();
}
