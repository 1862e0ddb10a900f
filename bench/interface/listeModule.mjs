// Module 1 in Chromium: from the click in the side bar (coming from the
// dashboard, in the same session) to the painted list, and
// from a search keystroke to the painted list it changes (typing one character,
// then erasing it); 5,000 records against the samples alone (3 in this module)
// measured in the same run. Usage: node bench/interface/listeModule.mjs [runs]
import { banc, tours } from "./chargerBanc.mjs";

const module = banc.catalogueModules[0];
// Only one of the three samples the records copy holds a "y" (Lyon).
const CARACTERE = "y";
const cas = [
  { nom: "exemples seuls", attendu: "3 éléments (exemples)" },
  { nom: "5 000 fiches", attendu: "5000 éléments", fiches: banc.fichesSemblables(module, 5000) },
];
const mesures = ["ouverture", "frappe", "effacement"];

async function mesurer(page, guet, action) {
  await page.evaluate(banc.guetter, { selecteur: ".veldor-module-compteur", ...guet });
  await action();
  return banc.lireMesure(page);
}

async function frappe(page, touche) {
  const avant = await banc.compteur(page);
  const champ = page.getByRole("searchbox", { name: `Rechercher dans ${module.nom}` });
  return mesurer(page, { evenement: "keydown", avant }, () => champ.press(touche));
}

// As a user does within one session: back to the dashboard, then the module
// again. The page is loaded once, so only the warm-up round (left out) loads
// the module screen's script.
async function tour(c) {
  const { page } = c;
  const barre = page.getByRole("navigation", { name: "Navigation principale" });
  await barre.getByRole("button", { name: "Accueil" }).click();
  await page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
  // A bare click: the tests' helper would poll the page for the heading while we measure.
  const ouverture = await mesurer(page, { evenement: "click", attendu: c.attendu }, () => barre.getByRole("button", { name: module.nom }).click());
  const filtre = await frappe(page, CARACTERE);
  // Erasing leaves the view unfiltered for the next round (it is kept for the session).
  const retour = await frappe(page, "Backspace");
  if (retour.texte !== c.attendu) throw new Error(`${c.nom} : la liste montre ${retour.texte} après effacement`);
  c.filtre = filtre.texte;
  return { ouverture, frappe: filtre, effacement: retour };
}

const bancInterface = await banc.preparerBanc();
try {
  for (const c of cas) {
    c.page = await bancInterface.nouvelleInstallation();
    if (c.fiches) await banc.ajouterFiches(c.page, module.table, c.fiches);
    else await banc.chargerExemples(c.page);
    // Loaded once for the whole run, with the records in place.
    await c.page.goto(c.page.url());
    await c.page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
    c.mesures = Object.fromEntries(mesures.map((nom) => [nom, []]));
  }
  // One warm-up round each, then the two installations in turn.
  for (let rang = 0; rang <= tours; rang += 1) {
    for (const c of cas) {
      const resultats = await tour(c);
      if (rang > 0) for (const nom of mesures) c.mesures[nom].push(resultats[nom].ms);
      else c.premier = resultats;
    }
  }
  for (const c of cas) {
    const debut = `${module.nomCourt}, ${c.nom}`;
    console.log(`${debut} : ouverture du module jusqu'à la liste (${c.attendu}) ${banc.resume(c.mesures.ouverture)}`);
    console.log(`${debut} : frappe de « ${CARACTERE} » jusqu'à la liste filtrée (${c.filtre}) ${banc.resume(c.mesures.frappe)}`);
    console.log(`${debut} : effacement du caractère jusqu'à la liste complète ${banc.resume(c.mesures.effacement)}`);
    const premier = mesures.map((nom) => `${nom} ${c.premier[nom].ms.toFixed(0)} ms`).join(", ");
    console.log(`${debut} : tour d'échauffement, premier de la session (non compté) : ${premier}`);
  }
  const rapports = mesures.map((nom) => `${nom} ${(banc.mediane(cas[1].mesures[nom]) / banc.mediane(cas[0].mesures[nom])).toFixed(2)}`);
  console.log(`rapports 5 000 fiches / exemples seuls (${tours} tours) : ${rapports.join(", ")}`);
} finally {
  await bancInterface.fermer();
}
