// Page entry for the store test in real Chromium: the same store code as the
// application, against the browser's own IndexedDB.
import { hacherSecret } from "../../../ui/access/hachage";
import { ouvrirBase } from "../../../ui/store/base";
import { genererExemples } from "../../../ui/store/exemples";
import { enregistrerFiche, supprimerFiches } from "../../../ui/store/fiches";
import { journaliser, lireDerniersJournal, verifierJournal } from "../../../ui/store/journal";
import { lireFiche, lireTable } from "../../../ui/store/lectures";
import { lireTombstones } from "../../../ui/store/tombstones";

(window as unknown as { essai: () => Promise<unknown> }).essai = async () => {
  const base = await ouvrirBase();
  const creee = await enregistrerFiche("voeux_universites", { code_voeu: "VOE-1" }, "julie");
  const modifiee = await enregistrerFiche("voeux_universites", { id: creee.id, statut: "Accepté" }, "julie");
  const relue = await lireFiche("voeux_universites", creee.id);
  await Promise.all(
    Array.from({ length: 200 }, (_, n) =>
      n % 5 === 0
        ? journaliser("paul", "MAJ_PARAMETRES", "structure", "x")
        : enregistrerFiche("budget_campus", { id: `b-${n}` }, "julie"),
    ),
  );
  await supprimerFiches("budget_campus", ["b-1", "b-2"], "paul");
  await genererExemples("julie");
  const chaine = await verifierJournal();
  const entrees = await base.getAll("journal");
  const precedents = new Set(entrees.map((e: { hash_precedent: string }) => e.hash_precedent)).size;
  const derniers = await lireDerniersJournal(3);
  const cible = entrees.find((e: { action: string }) => e.action === "SUPPRESSION_GROUPEE");
  await base.put("journal", { ...cible, details: "nb=3" });
  const alteree = await verifierJournal();
  return {
    nom: base.name,
    version: base.version,
    version2: modifiee.version_enregistrement,
    relueIdentique: JSON.stringify(relue) === JSON.stringify(modifiee),
    budget: (await lireTable("budget_campus")).length,
    tombstones: (await lireTombstones()).length,
    exemplesVoeux: (await lireTable("voeux_universites")).filter((f) => f.est_exemple === true).length,
    chaine,
    entrees: entrees.length,
    precedents,
    dernier: derniers[0]?.action,
    alteree,
    pbkdf2: await hacherSecret("password", "73616c74", 4096),
  };
};
