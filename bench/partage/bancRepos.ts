// Shared steps of the idle-sharing benchmark: the executable as the owner,
// guests simulated on loopback.
export { catalogueModules, fichesSemblables, fichesSemees, resume } from "../interface/banc";
export { appelsPont, BancPartage, blocagesLongs, estPoussee, plusLongBlocage, poserEspion } from "../../tests/desktop/partage/charge";
export { activerPartage, creerCollaborateur, creerProprietaire, ouvrirEquipe } from "../../tests/desktop/partage/equipeProprietaire";
export { connecter, InviteSimule, nouveauRegistre, premierAcces } from "../../tests/desktop/partage/inviteSimule";
export { contient } from "../../tests/desktop/webdriver";
export { VOEUX } from "../../tests/e2e/partage/etapesInvite";
