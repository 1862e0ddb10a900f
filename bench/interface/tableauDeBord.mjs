// Dashboard start-up in Chromium: from the navigation to the painted dashboard
// of an unlocked session (the tab's session skips the lock screen), then to
// its deadlines and progress cards filled in, with 1,000 records in each of
// the five modules against an empty installation measured in the same run.
// With a git revision, that revision's interface is built too and measured
// with the same 5 × 1,000 records, in turn with this one.
// Usage: node bench/interface/tableauDeBord.mjs [runs] [revision]
import { banc, tours } from "./chargerBanc.mjs";

const revision = process.argv[3];
// The empty installation gets a browser of its own, so the two loaded
// installations compared are each alone in theirs.
const bancVide = await banc.preparerBanc();
const bancActuel = await banc.preparerBanc();
const bancAvant = revision ? await banc.preparerBanc(revision) : null;

const cas = [
  { nom: "installation vide", parModule: 0, banc: bancVide, cartes: true },
  { nom: "1 000 fiches par module", parModule: 1000, banc: bancActuel, cartes: true },
  ...(bancAvant ? [{ nom: `1 000 fiches par module, interface de ${revision}`, parModule: 1000, banc: bancAvant, cartes: false }] : []),
];

try {
  for (const c of cas) {
    c.page = await c.banc.nouvelleInstallation();
    const tables = {};
    for (const module of banc.catalogueModules) {
      // Unchanged since New Year: the waiting ones are all due for a follow-up.
      tables[module.table] = banc.fichesSemblables(module, c.parModule).map((fiche) => ({ ...fiche, modifie_le: "2026-01-01T00:00:00.000Z" }));
      await banc.ajouterFiches(c.page, module.table, tables[module.table]);
    }
    c.tables = tables;
    c.echeances = banc.rassemblerEcheances(tables).length;
    await c.page.addInitScript(banc.guetter, { selecteur: "#veldor-accueil-titre", nom: "tableau" });
    await c.page.addInitScript(banc.guetter, { selecteur: "#veldor-accueil-titre", nom: "cadre", auCadre: true });
    // The cards fill in just after the dashboard's first paint.
    await c.page.addInitScript(banc.guetter, {
      selecteur: "[data-testid=resume-echeances]",
      motif: "^(Rien à surveiller|\\d+ échéance)",
      nom: "carte",
    });
    // Watched on every installation, read only where the card exists: each
    // page then pays for the same observers.
    await c.page.addInitScript(banc.guetter, {
      selecteur: "[data-testid=resume-avancement]",
      motif: "^(Aucune fiche|\\d+ fiche)",
      nom: "avancement",
    });
    c.mesures = [];
    c.cadres = [];
    c.remplies = [];
    c.avancements = [];
  }
  // One warm-up navigation each, then the installations in turn so that
  // the machine's load weighs on all alike.
  for (let tour = 0; tour <= tours; tour += 1) {
    for (const c of cas) {
      await c.page.goto(c.page.url());
      const mesure = await banc.lireMesure(c.page, "tableau");
      const cadre = await banc.lireMesure(c.page, "cadre");
      const carte = await banc.lireMesure(c.page, "carte");
      const avancement = c.cartes ? await banc.lireMesure(c.page, "avancement") : null;
      const total = await c.page.getByTestId("total-enregistrements").innerText();
      if (total !== String(5 * c.parModule)) throw new Error(`${c.nom} : le tableau de bord compte ${total} fiches`);
      const attendu = c.echeances === 0 ? "Rien à surveiller" : `${c.echeances} échéance(s) ouverte(s)`;
      if (!carte.texte.startsWith(attendu)) throw new Error(`${c.nom} : la carte des échéances affiche « ${carte.texte} »`);
      const attenduAvancement = c.parModule === 0 ? "Aucune fiche pour le moment" : ` sur ${5 * c.parModule} (`;
      if (avancement && !avancement.texte.includes(attenduAvancement)) {
        throw new Error(`${c.nom} : la carte d'avancement affiche « ${avancement.texte} »`);
      }
      if (tour > 0) {
        c.mesures.push(mesure.ms);
        c.cadres.push(cadre.ms);
        c.remplies.push(carte.ms);
        if (avancement) c.avancements.push(avancement.ms);
      }
    }
  }
  for (const c of cas) {
    console.log(`tableau de bord, ${c.nom} (${5 * c.parModule} fiches) : ${banc.resume(c.mesures)} sur ${tours} chargements`);
    console.log(`  début du cadre qui le dessine : ${banc.resume(c.cadres)}`);
    console.log(`  carte des échéances remplie (${c.echeances} ouvertes) : ${banc.resume(c.remplies)}`);
    if (c.cartes) console.log(`  carte d'avancement remplie : ${banc.resume(c.avancements)}`);
  }
  const [vide, plein, avant] = cas.map((c) => banc.mediane(c.mesures));
  console.log(`rapport 1 000 fiches par module / installation vide : ${(plein / vide).toFixed(2)}`);
  if (avant !== undefined) {
    console.log(`tableau de bord peint, cette interface / celle de ${revision} (1 000 fiches par module) : ${(plein / avant).toFixed(2)}`);
    const [, cadrePlein, cadreAvant] = cas.map((c) => banc.mediane(c.cadres));
    console.log(`début du cadre qui le dessine, cette interface / celle de ${revision} : ${(cadrePlein / cadreAvant).toFixed(2)}`);
  }
  const ecarts = cas[1].remplies.map((ms, rang) => ms - cas[1].mesures[rang]);
  console.log(`carte remplie après le tableau de bord peint (1 000 fiches par module) : ${banc.resume(ecarts)}`);
  // The cards' own work on the loaded installation, timed alone in Node's engine.
  for (const [nom, travail] of [
    ["rassemblement des échéances", () => banc.rassemblerEcheances(cas[1].tables)],
    ["rassemblement des relances", () => banc.rassemblerRelances(cas[1].tables, { delaisRelance: {} })],
    ["avancement du dossier", () => banc.avancementDossier(cas[1].tables)],
  ]) {
    const durees = Array.from({ length: 21 }, () => {
      const debut = performance.now();
      travail();
      return performance.now() - debut;
    });
    console.log(`${nom} seul (5000 fiches) : ${banc.resume(durees)}, ${((100 * banc.mediane(durees)) / plein).toFixed(1)} % du tableau de bord chargé`);
  }
} finally {
  await bancVide.fermer();
  await bancActuel.fermer();
  await bancAvant?.fermer();
}
