// Dashboard start-up in Chromium: from the navigation to the painted dashboard
// of an unlocked session (the tab's session skips the lock screen), with 1,000
// records in each of the five modules against an empty installation measured
// in the same run. Usage: node bench/interface/tableauDeBord.mjs [runs]
import { banc, tours } from "./chargerBanc.mjs";

const cas = [
  { nom: "installation vide", parModule: 0 },
  { nom: "1 000 fiches par module", parModule: 1000 },
];

const bancInterface = await banc.preparerBanc();
try {
  for (const c of cas) {
    c.page = await bancInterface.nouvelleInstallation();
    for (const module of banc.catalogueModules) {
      await banc.ajouterFiches(c.page, module.table, banc.fichesSemblables(module, c.parModule));
    }
    await c.page.addInitScript(banc.guetter, { selecteur: "#veldor-accueil-titre" });
    c.mesures = [];
  }
  // One warm-up navigation each, then the two installations in turn so that
  // the machine's load weighs on both alike.
  for (let tour = 0; tour <= tours; tour += 1) {
    for (const c of cas) {
      await c.page.goto(c.page.url());
      const mesure = await banc.lireMesure(c.page);
      const total = await c.page.getByTestId("total-enregistrements").innerText();
      if (total !== String(5 * c.parModule)) throw new Error(`${c.nom} : le tableau de bord compte ${total} fiches`);
      if (tour > 0) c.mesures.push(mesure.ms);
    }
  }
  for (const c of cas) console.log(`tableau de bord, ${c.nom} (${5 * c.parModule} fiches) : ${banc.resume(c.mesures)} sur ${tours} chargements`);
  const [vide, plein] = cas.map((c) => banc.mediane(c.mesures));
  console.log(`rapport 1 000 fiches par module / installation vide : ${(plein / vide).toFixed(2)}`);
} finally {
  await bancInterface.fermer();
}
