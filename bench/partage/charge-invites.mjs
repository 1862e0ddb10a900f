// The sharing loop under load: the real executable as the owner (WebKitWebDriver,
// run under Xvfb), N simulated guests writing over loopback for D seconds
// (upserts, deletes, replays of the same op_uuid, stale versions that must get
// 409), then the owner's store read through the window and compared with every
// accepted answer. Exits 1 unless nothing is doubled, missing or wrongly kept
// and the journal chain is intact.
// With a third argument, that many records per module are written into the
// owner's store first (as a bigger file would hold), which the snapshot of
// every pull cycle carries.
// Usage: xvfb-run -a node bench/partage/charge-invites.mjs [guests, default 50] [seconds, default 60] [records per module, default 0]
import { resolve } from "node:path";
import { runnerImport } from "vite";

const { module: banc } = await runnerImport(resolve(import.meta.dirname, "bancCharge.ts"), { configFile: false, logLevel: "warn" });
const invites = Number(process.argv[2] ?? 50);
const secondes = Number(process.argv[3] ?? 60);
const parModule = Number(process.argv[4] ?? 0);

const essai = new banc.BancPartage();
let sain = false;
try {
  await essai.preparer(invites);
  if (parModule > 0) {
    await essai.semer(Object.fromEntries(banc.catalogueModules.map((module) => [module.table, banc.fichesSemees(module, parModule)])));
    console.log(`${parModule} fiches semées par module`);
  }
  console.log(`${invites} invités connectés (${essai.acces.length} comptes) sur ${essai.base}`);
  await essai.session.executer("window.__plusLongBlocage = 0; window.__blocagesLongs = 0; window.__appelsPont.length = 0;");
  const debut = Date.now();
  await essai.travailler(secondes * 1000);
  const dureeS = (Date.now() - debut) / 1000;
  await essai.viderFiles();
  const cyclesSousCharge = await banc.dureesCycles(essai.session);
  const blocage = await banc.plusLongBlocage(essai.session);
  const blocagesLongs = await banc.blocagesLongs(essai.session);
  const bilan = await essai.comparer();
  const chaine = await essai.chaine();
  const lectures = essai.invites.reduce((n, i) => n + i.lecturesSnapshot, 0);
  console.log(`charge : ${dureeS.toFixed(1)} s, ${lectures} lectures du snapshot`);
  console.log(`bilan : ${banc.resumeBilan(bilan)}`);
  for (const ligne of [...bilan.anomalies, ...bilan.details].slice(0, 20)) console.log(`  ${ligne}`);
  console.log(`mutations acceptées par seconde : ${(bilan.acceptees / dureeS).toFixed(1)}`);
  if (cyclesSousCharge.length > 0) {
    const tries = [...cyclesSousCharge].sort((a, b) => a - b);
    console.log(`cycle de tirage du Propriétaire (${tries.length} cycles) : ${banc.resume(tries)}, p90 ${tries[Math.floor(tries.length * 0.9)].toFixed(0)} ms`);
  }
  console.log(`plus long blocage du fil de la page du Propriétaire pendant la charge : ${blocage.toFixed(0)} ms (${blocagesLongs} de 50 ms ou plus)`);
  console.log(`journal : ${chaine}`);
  sain = banc.bilanSain(bilan) && chaine.startsWith("Chaîne SHA-256 intacte");
} finally {
  await essai.fermer();
}
console.log(sain ? "verdict : rien de perdu, rien de doublé" : "verdict : ÉCHEC");
process.exit(sain ? 0 : 1);
