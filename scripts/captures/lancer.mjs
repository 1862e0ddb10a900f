// Loads the TypeScript steps through Vite's module runner, since Node runs
// this script as plain JavaScript, and prints the pictures it wrote.
import { resolve } from "node:path";
import { runnerImport } from "vite";

// The steps of captures.ts, or those of the file named as the argument.
const etapes = process.argv[2] ?? "captures.ts";
const { module } = await runnerImport(resolve(import.meta.dirname, etapes), { configFile: false, logLevel: "warn" });
for (const chemin of await module.prendreCaptures()) console.log(`écrit : ${chemin}`);
