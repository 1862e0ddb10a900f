// Dashboard start-up in Chromium: from the navigation to the painted dashboard
// of an unlocked session (the tab's session skips the lock screen), then to
// its deadlines card filled in, with 1,000 records in each of the five
// modules against an empty installation measured in the same run.
// Usage: node bench/interface/tableauDeBord.mjs [runs]
import { banc, tours } from "./chargerBanc.mjs";

const cas = [
  { nom: "installation vide", parModule: 0 },
  { nom: "1 000 fiches par module", parModule: 1000 },
];

const bancInterface = await banc.preparerBanc();
try {
  for (const c of cas) {
    c.page = await bancInterface.nouvelleInstallation();
    const tables = {};
    for (const module of banc.catalogueModules) {
      tables[module.table] = banc.fichesSemblables(module, c.parModule);
      await banc.ajouterFiches(c.page, module.table, tables[module.table]);
    }
    c.tables = tables;
    c.echeances = banc.rassemblerEcheances(tables).length;
    await c.page.addInitScript(banc.guetter, { selecteur: "#veldor-accueil-titre", nom: "tableau" });
    // The card fills in just after the dashboard's first paint.
    await c.page.addInitScript(banc.guetter, {
      selecteur: "[data-testid=resume-echeances]",
      motif: "^(Rien à surveiller|\\d+ échéance)",
      nom: "carte",
    });
    c.mesures = [];
    c.cartes = [];
  }
  // One warm-up navigation each, then the two installations in turn so that
  // the machine's load weighs on both alike.
  for (let tour = 0; tour <= tours; tour += 1) {
    for (const c of cas) {
      await c.page.goto(c.page.url());
      const mesure = await banc.lireMesure(c.page, "tableau");
      const carte = await banc.lireMesure(c.page, "carte");
      const total = await c.page.getByTestId("total-enregistrements").innerText();
      if (total !== String(5 * c.parModule)) throw new Error(`${c.nom} : le tableau de bord compte ${total} fiches`);
      const attendu = c.echeances === 0 ? "Rien à surveiller" : `${c.echeances} échéance(s) ouverte(s)`;
      if (!carte.texte.startsWith(attendu)) throw new Error(`${c.nom} : la carte des échéances affiche « ${carte.texte} »`);
      if (tour > 0) {
        c.mesures.push(mesure.ms);
        c.cartes.push(carte.ms);
      }
    }
  }
  for (const c of cas) {
    console.log(`tableau de bord, ${c.nom} (${5 * c.parModule} fiches) : ${banc.resume(c.mesures)} sur ${tours} chargements`);
    console.log(`  carte des échéances remplie (${c.echeances} ouvertes) : ${banc.resume(c.cartes)}`);
  }
  const [vide, plein] = cas.map((c) => banc.mediane(c.mesures));
  console.log(`rapport 1 000 fiches par module / installation vide : ${(plein / vide).toFixed(2)}`);
  const ecarts = cas[1].cartes.map((ms, rang) => ms - cas[1].mesures[rang]);
  console.log(`carte remplie après le tableau de bord peint (1 000 fiches par module) : ${banc.resume(ecarts)}`);
  // The card's own work on the loaded installation, timed alone in Node's engine.
  const rassemblements = Array.from({ length: 21 }, () => {
    const debut = performance.now();
    banc.rassemblerEcheances(cas[1].tables);
    return performance.now() - debut;
  });
  const cout = banc.mediane(rassemblements);
  console.log(`rassemblement des échéances seul (5000 fiches) : ${banc.resume(rassemblements)}, ${((100 * cout) / plein).toFixed(1)} % du tableau de bord chargé`);
} finally {
  await bancInterface.fermer();
}
