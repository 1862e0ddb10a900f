// Shared steps of the sharing benchmark: the owner's interface in Chromium
// with its bridge on a real LAN server process, records seeded in its store.
export { fichesSemblables, mediane, resume, preparerBanc } from "../interface/banc";
export { ajouterFiches } from "../../tests/e2e/ecranModuleOutils";
export { installerProprietaire } from "../../tests/e2e/coquille/banc";
export { HotePartage, adresseBoucle } from "../../tests/e2e/partage/hotePartage";
export { nouveauVoeu, ouvrirModule, rejoindre } from "../../tests/e2e/partage/etapesInvite";
export { catalogueModules } from "../../ui/catalogue";
