// Sharing at rest and under a little load, the real executable as the owner
// (WebKitWebDriver, under Xvfb), measured for two builds in the same run (an
// earlier build given as the first argument, then build/veldor-orvanel), at
// 5 × 10, 5 × 1,000 and 5 × 5,000 records:
// - at rest (no guest writes, one guest polling every 4 s as the interface's
//   guest mode does, naming the snapshot it holds with If-None-Match): bytes
//   the window pushes per pull cycle, host revisions per minute, bytes the
//   guest downloads per minute (as received on its sockets, gzip accepted);
// - with 10 guests writing for 45 s (9 in a closed loop, one timing up to
//   [saves] saves one after the other): from a guest's save (its request
//   sent) to the record painted in the owner's open list of module 1,
//   filtered on the measured records;
// - the longest stall of the owner's page (largest delay of a timer due every
//   5 ms), and how many stalls reached 50 ms, at rest and under the load.
// Usage: xvfb-run -a node bench/partage/repos.mjs <earlier executable> [seconds at rest, default 30] [saves, default 5] [records per module, default 10,1000,5000]
import { request } from "node:http";
import { randomUUID } from "node:crypto";
import { resolve } from "node:path";
import { runnerImport } from "vite";

const { module: banc } = await runnerImport(resolve(import.meta.dirname, "bancRepos.ts"), { configFile: false, logLevel: "warn" });
const [avant, secondesRepos = "30", enregistrements = "5", tailles = "10,1000,5000"] = process.argv.slice(2);
if (!avant) throw new Error("usage : repos.mjs <exécutable antérieur> [secondes au repos] [enregistrements]");
const versions = [
  ["avant", resolve(avant)],
  ["après", resolve(import.meta.dirname, "../../build/veldor-orvanel")],
];
const TAILLES = tailles.split(",").map(Number);
const DUREE_CHARGE_MS = 45000;
const attendre = (ms) => new Promise((ok) => setTimeout(ok, ms));

/** One snapshot read as a guest's browser makes it; answers the bytes received and the tag. */
function lireSnapshot(base, jeton, etiquette) {
  const url = new URL("/api/wifi/snapshot", base);
  return new Promise((ok, echec) => {
    const entetes = { Authorization: `Bearer ${jeton}`, "Accept-Encoding": "gzip", Accept: "application/json" };
    if (etiquette) entetes["If-None-Match"] = etiquette;
    const demande = request(url, { headers: entetes }, (reponse) => {
      reponse.on("data", () => undefined);
      reponse.on("end", () => ok({ octets: reponse.socket.bytesRead, statut: reponse.statusCode, etiquette: reponse.headers.etag }));
    });
    demande.on("error", echec);
    demande.end();
  });
}

const revision = async (base) => (await (await fetch(`${base}/api/wifi/info`)).json()).revision;

async function semer(essai, parModule) {
  for (const module of banc.catalogueModules) await essai.semer({ [module.table]: banc.fichesSemees(module, parModule) });
}

/** A slow owner pushes the new invitation late; the join is tried again past the server's limit on attempts. */
async function premierAccesPatient(base, code) {
  for (let essai = 0; ; essai += 1) {
    try {
      return await banc.premierAcces(base, code);
    } catch (erreur) {
      if (essai >= 60 || !String(erreur).includes("Trop de tentatives")) throw erreur;
      await attendre(2000);
    }
  }
}

/** The owner's window, records written before sharing starts, one manager account, `invites` guests signed in. */
async function preparer(executable, parModule, invites) {
  const essai = new banc.BancPartage();
  await essai.pilote.demarrer(essai.environnement);
  essai.session = await essai.pilote.ouvrirSession([], executable);
  await banc.creerProprietaire(essai.session);
  await semer(essai, parModule);
  await banc.ouvrirEquipe(essai.session);
  essai.base = await banc.activerPartage(essai.session);
  const code = await banc.creerCollaborateur(essai.session, "Collaborateur mesuré", "mesure", "gestionnaire");
  const acces = await premierAccesPatient(essai.base, code);
  // The server keeps at most 10 live sessions per account.
  const jetons = [];
  for (let rang = 0; rang < invites; rang += 1) jetons.push(await banc.connecter(essai.base, acces));
  await banc.poserEspion(essai.session);
  return { essai, jetons };
}

/** Waits until `n` pull cycles have ended since the espion's log was emptied. */
async function attendreCycles(session, n) {
  const fin = Date.now() + 600000;
  while (Date.now() < fin) {
    const tirages = (await banc.appelsPont(session)).filter((a) => a.commande === "tirer_mutations_wifi").length;
    if (tirages >= n) return;
    await attendre(500);
  }
  throw new Error("cycles de tirage trop lents");
}

async function mesurerRepos(essai, jeton) {
  // The pushes that follow the start and the collaborator's creation are done first.
  await essai.session.executer("window.__appelsPont.length = 0;");
  await attendreCycles(essai.session, 3);
  await essai.session.executer("window.__appelsPont.length = 0; window.__plusLongBlocage = 0; window.__blocagesLongs = 0;");
  const r0 = await revision(essai.base);
  const debut = Date.now();
  let etiquette;
  let octetsInvite = 0;
  let lectures = 0;
  ({ etiquette } = await lireSnapshot(essai.base, jeton)); // the guest holds the snapshot when the rest starts
  while (Date.now() - debut < Number(secondesRepos) * 1000) {
    await attendre(4000);
    const lu = await lireSnapshot(essai.base, jeton, etiquette);
    octetsInvite += lu.octets;
    lectures += 1;
    if (lu.statut === 200) etiquette = lu.etiquette;
  }
  const minutes = (Date.now() - debut) / 60000;
  const r1 = await revision(essai.base);
  const appels = await banc.appelsPont(essai.session);
  const cycles = appels.filter((a) => a.commande === "tirer_mutations_wifi").length;
  const poussees = appels.filter((a) => banc.estPoussee(a.commande));
  return {
    cycles,
    poussees: poussees.length,
    octetsParCycle: poussees.reduce((n, a) => n + a.octets, 0) / Math.max(cycles, 1),
    revisionsParMinute: (r1 - r0) / minutes,
    octetsInviteParMinute: octetsInvite / minutes,
    octetsParLecture: octetsInvite / Math.max(lectures, 1),
    blocageRepos: await banc.plusLongBlocage(essai.session),
    blocagesLongsRepos: await banc.blocagesLongs(essai.session),
  };
}

async function mesurerLatence(essai, jetons, etiquetteMesure) {
  await essai.session.cliquer(await essai.session.bouton(banc.VOEUX));
  await essai.session.attendre(`return !!document.querySelector('input[aria-label^="Rechercher dans"]')`, 60000);
  await essai.session.saisir(await essai.session.element(`return document.querySelector('input[aria-label^="Rechercher dans"]')`), etiquetteMesure);
  // The list filtered on what was typed is drawn first: that drawing is the search's, not the sharing's.
  await attendre(1500);
  await essai.session.executer("window.__plusLongBlocage = 0; window.__blocagesLongs = 0;");
  const registre = banc.nouveauRegistre();
  const travailleurs = jetons.slice(1).map((jeton) => new banc.InviteSimule(essai.base, jeton, registre));
  const finCharge = Date.now() + DUREE_CHARGE_MS;
  const charge = Promise.all(travailleurs.map((invite) => invite.travailler(finCharge, () => 50 + Math.random() * 200)));
  const latences = [];
  const modele = banc.fichesSemblables(banc.catalogueModules[0], 1)[0];
  try {
    for (let rang = 0; rang < Number(enregistrements) && Date.now() < finCharge; rang += 1) {
      const texte = `${etiquetteMesure} ${rang + 1}`;
      await essai.session.executer(
        `delete window.__peint;
         const texte = arguments[0];
         const observateur = new MutationObserver(() => {
           if (!document.querySelector(".veldor-tableau")?.textContent?.includes(texte)) return;
           observateur.disconnect();
           requestAnimationFrame(() => setTimeout(() => (window.__peint = Date.now())));
         });
         observateur.observe(document, { subtree: true, childList: true, characterData: true });`,
        texte,
      );
      const envoi = Date.now();
      const reponse = await fetch(`${essai.base}/api/wifi/mutate`, {
        method: "POST",
        headers: { Authorization: `Bearer ${jetons[0]}`, "Content-Type": "application/json" },
        body: JSON.stringify({ type: "upsert", table: banc.catalogueModules[0].table, op_uuid: randomUUID(), record: { ...modele, id: randomUUID(), etablissement_ville: texte } }),
      });
      if (!reponse.ok) throw new Error(`enregistrement refusé : ${reponse.status}`);
      const fin = Date.now() + 120000;
      let peint;
      while (!(peint = await essai.session.executer("return window.__peint ?? null")) && Date.now() < fin) await attendre(50);
      if (!peint) throw new Error("fiche jamais peinte chez le Propriétaire");
      latences.push(peint - envoi);
    }
  } finally {
    await charge;
  }
  return { latences, blocage: await banc.plusLongBlocage(essai.session), blocagesLongs: await banc.blocagesLongs(essai.session) };
}

const resultats = [];
for (const [nom, executable] of versions) {
  for (const parModule of TAILLES) {
    const { essai, jetons } = await preparer(executable, parModule, 10);
    try {
      const repos = await mesurerRepos(essai, jetons[0]);
      const latence = await mesurerLatence(essai, jetons, `Mesure ${nom} ${parModule}`);
      resultats.push({ nom, parModule, repos, latences: latence.latences, blocage: Math.max(repos.blocageRepos, latence.blocage), blocagesLongs: repos.blocagesLongsRepos + latence.blocagesLongs });
      console.log(`${nom}, 5 × ${parModule} :`, JSON.stringify(resultats.at(-1)));
    } finally {
      await essai.fermer();
    }
  }
}

const ko = (octets) => `${(octets / 1024).toFixed(1)} Ko`;
console.log("\n| Mesure | " + resultats.map((r) => `${r.nom}, 5 × ${r.parModule}`).join(" | ") + " |");
console.log("|---|" + resultats.map(() => "---").join("|") + "|");
const ligne = (libelle, f) => console.log(`| ${libelle} | ${resultats.map(f).join(" | ")} |`);
ligne("octets poussés par cycle au repos", (r) => `${ko(r.repos.octetsParCycle)} (${r.repos.poussees} poussées / ${r.repos.cycles} cycles)`);
ligne("révisions de l'hôte par minute au repos", (r) => r.repos.revisionsParMinute.toFixed(1));
ligne("octets reçus par un invité par minute au repos", (r) => `${ko(r.repos.octetsInviteParMinute)} (${r.repos.octetsParLecture.toFixed(0)} o par lecture)`);
ligne("enregistrement d'un invité → fiche peinte chez le Propriétaire, 10 invités écrivant", (r) => banc.resume(r.latences));
ligne("plus long blocage de la page du Propriétaire", (r) => `${r.blocage.toFixed(0)} ms`);
ligne("blocages de 50 ms ou plus", (r) => String(r.blocagesLongs));
process.exit(0);
