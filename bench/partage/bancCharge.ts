// Shared steps of the load benchmark: the executable as the owner, simulated guests on loopback.
export { catalogueModules, fichesSemees, mediane, resume } from "../interface/banc";
export { bilanSain } from "../../tests/desktop/partage/bilan";
export { BancPartage, blocagesLongs, dureesCycles, plusLongBlocage, resumeBilan } from "../../tests/desktop/partage/charge";
