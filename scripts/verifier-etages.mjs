#!/usr/bin/env node
// Checks that every room of the code imports only rooms of lower floors (or
// itself), and prints what each room imports. Exits 1 on an import that runs
// back up or sideways.
//   node scripts/verifier-etages.mjs
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";

const racine = resolve(dirname(new URL(import.meta.url).pathname), "..");

// Floors from the ground up; rooms of one floor never import each other.
const etagesCpp = [["socle"], ["lan"], ["host"]];
const etagesUi = [
  ["assets", "ui/catalogue", "ui/accessibilite"],
  ["ui/store"],
  ["ui/access"],
  ["ui/socle"],
  ["ui/disposition"],
  ["ui/documents"],
  ["ui/workspace"],
  ["ui/ecrans"],
  ["ui/sharing"],
  ["ui/conflits", "ui/accueil"],
  ["ui/formation"],
  ["ui/shell"],
  ["ui/main.tsx"],
];

function fichiers(dossier, extensions) {
  return readdirSync(dossier).flatMap((nom) => {
    const chemin = join(dossier, nom);
    if (statSync(chemin).isDirectory()) return fichiers(chemin, extensions);
    return extensions.some((e) => nom.endsWith(e)) ? [chemin] : [];
  });
}

// The room of a path relative to the root: its first folder, or for the
// interface its first folder under ui/ (a file right under ui/ is a room).
function piece(chemin) {
  const parties = chemin.split("/");
  if (parties[0] !== "ui") return parties[0];
  return parties.length === 2 ? chemin : `ui/${parties[1]}`;
}

function importsCpp(fichier) {
  return [...readFileSync(fichier, "utf8").matchAll(/^#include "([^"]+)"/gm)]
    .map((m) => m[1])
    .filter((cible) => cible.includes("/") && !cible.startsWith("."));
}

function importsUi(fichier) {
  const texte = readFileSync(fichier, "utf8");
  const cibles = [...texte.matchAll(/(?:from\s+|import\s*\(\s*|import\s+)["'](\.[^"']+)["']/g)].map((m) => m[1]);
  return cibles.map((cible) => relative(racine, resolve(dirname(fichier), cible)));
}

function verifier(etages, sources, lireImports) {
  const etage = new Map(etages.flatMap((pieces, n) => pieces.map((p) => [p, n])));
  const importees = new Map();
  const fautes = [];
  for (const fichier of sources) {
    const depuis = piece(relative(racine, fichier));
    if (!importees.has(depuis)) importees.set(depuis, new Set());
    for (const cible of lireImports(fichier)) {
      const vers = piece(cible);
      if (vers === depuis) continue;
      importees.get(depuis).add(vers);
      if (!etage.has(depuis) || !etage.has(vers)) {
        fautes.push(`${relative(racine, fichier)} : pièce hors des étages (${depuis} → ${vers})`);
      } else if (etage.get(vers) >= etage.get(depuis)) {
        fautes.push(`${relative(racine, fichier)} importe ${cible} : ${depuis} ne doit pas dépendre de ${vers}`);
      }
    }
  }
  for (const [depuis, vers] of [...importees].sort()) {
    console.log(`${depuis.padEnd(20)} → ${[...vers].sort().join(", ") || "(rien)"}`);
  }
  return fautes;
}

const fautes = [
  ...verifier(
    etagesCpp,
    ["socle", "lan", "host"].flatMap((d) => fichiers(join(racine, d), [".cpp", ".hpp"])),
    importsCpp,
  ),
  ...verifier(etagesUi, fichiers(join(racine, "ui"), [".ts", ".tsx"]), importsUi),
];
for (const faute of fautes) console.error(faute);
if (fautes.length > 0) process.exit(1);
console.log("Aucune importation ne remonte les étages.");
