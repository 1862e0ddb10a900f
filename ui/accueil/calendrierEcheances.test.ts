import ICAL from "ical.js";
import { afterEach, describe, expect, it, vi } from "vitest";
import { catalogueModules, fichesExemples, type Fiche } from "../catalogue";
import { echapperTexte, plierLigne } from "../documents/icalendrier";
import { fusionnerStructure } from "../socle/structure";
import { calendrierEcheances, exporterCalendrier, nomFichierCalendrier, uidEcheance, uidRelance } from "./calendrierEcheances";
import { rassemblerEcheances } from "./echeances";
import { rassemblerRelances } from "./relances";

const AUJOURDHUI = new Date(2026, 11, 14, 9, 0);
const EXPORT = new Date(Date.UTC(2026, 11, 14, 8, 5, 9));

afterEach(() => {
  vi.unstubAllGlobals();
});

const [voeux, pieces] = catalogueModules;
const LONG_ACCENTUE =
  "Université Côte d'Azur — École d'ingénieurs ; parcours « Génie électrique, énergie » \\ sélection n°2\nsur dossier";

function tables(version = 2): { voeux_universites: Fiche[]; pieces_dossier: Fiche[] } {
  const exemples = fichesExemples(pieces!, "2026-12-01T08:00:00.000Z");
  return {
    voeux_universites: [
      {
        ...fichesExemples(voeux!, "2026-12-01T08:00:00.000Z")[0]!,
        id: "3b1e6f0c-voeu",
        est_exemple: false,
        version_enregistrement: version,
        code_voeu: LONG_ACCENTUE,
        date_limite: "21/12/2026",
        statut: "En attente",
      },
      // Closed: never exported.
      { ...fichesExemples(voeux!, "")[1]!, id: "accepte", est_exemple: false, date_limite: "22/12/2026", statut: "Accepté" },
    ],
    pieces_dossier: exemples,
  };
}

function parser(texte: string) {
  const calendrier = new ICAL.Component(ICAL.parse(texte));
  return { calendrier, evenements: calendrier.getAllSubcomponents("vevent").map((v) => new ICAL.Event(v)) };
}

describe("calendrierEcheances", () => {
  const echeances = rassemblerEcheances(tables(), AUJOURDHUI);
  const texte = calendrierEcheances(echeances, "Famille Mbemba", EXPORT);

  it("is read back by an iCalendar parser: one all-day event per open item, its UID, dates and two alarms", () => {
    const { calendrier, evenements } = parser(texte);
    expect(calendrier.getFirstPropertyValue("version")).toBe("2.0");
    expect(calendrier.getFirstPropertyValue("x-wr-calname")).toBe("Échéances — Famille Mbemba");
    expect(evenements).toHaveLength(3);
    expect(
      evenements.map((evenement) => ({
        uid: evenement.uid,
        debut: evenement.startDate.toString(),
        journee: evenement.startDate.isDate,
        fin: evenement.endDate.toString(),
        stamp: evenement.component.getFirstPropertyValue("dtstamp")?.toString(),
        sequence: evenement.sequence,
        rappels: evenement.component
          .getAllSubcomponents("valarm")
          .map((alarme) => [alarme.getFirstPropertyValue("action"), (alarme.getFirstPropertyValue("trigger") as ICAL.Duration).toSeconds()]),
      })),
    ).toEqual([
      ["pieces_dossier-ex-module2-2-date_echeance@veldor-orvanel-pro", "2026-12-10", "2026-12-11", 0],
      ["pieces_dossier-ex-module2-3-date_echeance@veldor-orvanel-pro", "2026-12-12", "2026-12-13", 0],
      ["voeux_universites-3b1e6f0c-voeu-date_limite@veldor-orvanel-pro", "2026-12-21", "2026-12-22", 1],
    ].map(([uid, debut, fin, sequence]) => ({
      uid,
      debut,
      journee: true,
      fin,
      stamp: "2026-12-14T08:05:09Z",
      sequence,
      rappels: [
        ["DISPLAY", -7 * 86400],
        ["DISPLAY", -86400],
      ],
    })));
  });

  it("keeps accents, punctuation and line breaks of a long folded text through the round trip", () => {
    const { evenements } = parser(texte);
    const voeu = evenements.find((evenement) => evenement.uid.startsWith("voeux_universites-"))!;
    expect(voeu.summary).toBe(`Date limite dépôt : ${LONG_ACCENTUE}`);
    expect(voeu.description).toBe(
      ["Module : Vœux d'universités et admissions", `Fiche : ${LONG_ACCENTUE}`, "Statut : En attente", "Date limite dépôt : 21/12/2026"].join("\n"),
    );
    // The summary was long enough to be folded.
    const lignes = texte.split("\r\n");
    const debut = lignes.findIndex((ligne) => ligne.startsWith("SUMMARY:Date limite dépôt : Université"));
    expect(lignes[debut + 1]).toMatch(/^ \S/);
  });

  it("writes CRLF line ends only, lines of at most 75 octets, each a whole UTF-8 sequence", () => {
    expect(texte.endsWith("END:VCALENDAR\r\n")).toBe(true);
    expect(texte.replaceAll("\r\n", "")).not.toMatch(/[\r\n]/);
    const octets = Buffer.from(texte, "utf8");
    const lignes: Buffer[] = [];
    for (let debut = 0; debut < octets.length; ) {
      const fin = octets.indexOf("\r\n", debut);
      lignes.push(octets.subarray(debut, fin));
      debut = fin + 2;
    }
    const decodeur = new TextDecoder("utf-8", { fatal: true });
    for (const ligne of lignes) {
      expect(ligne.length).toBeLessThanOrEqual(75);
      expect(() => decodeur.decode(ligne)).not.toThrow();
    }
    expect(lignes.some((ligne) => ligne[0] === 0x20)).toBe(true);
  });

  it("gives the same UID to the same record and date field in a later export, with a higher SEQUENCE", () => {
    const plusTard = calendrierEcheances(rassemblerEcheances(tables(5), AUJOURDHUI), "Famille Mbemba", new Date(Date.UTC(2026, 11, 20)));
    const avant = parser(texte).evenements;
    const apres = parser(plusTard).evenements;
    expect(apres.map((e) => e.uid)).toEqual(avant.map((e) => e.uid));
    expect(new Set(avant.map((e) => e.uid)).size).toBe(3);
    expect(apres.find((e) => e.uid.startsWith("voeux_"))!.sequence).toBe(4);
    expect(apres[0]!.component.getFirstPropertyValue("dtstamp")?.toString()).toBe("2026-12-20T00:00:00Z");
    expect(uidEcheance({ table: "visa_logement", ficheId: "a;b", champ: "date_echeance" })).toBe(
      "visa_logement-a;b-date_echeance@veldor-orvanel-pro",
    );
  });
});

describe("plierLigne", () => {
  // Two-, three- and four-octet characters after 0 to 3 ASCII letters, so that
  // every possible position of a character against the 75-octet limit occurs.
  const cas = ["é", "€", "𝄞", "👩🏽‍🎓"].flatMap((caractere) =>
    [0, 1, 2, 3].map((decalage) => [caractere, decalage] as const),
  );

  it.each(cas)("%s after %i letter(s): folded at or before 75 octets, unfolded back to the same text", (caractere, decalage) => {
    const ligne = `SUMMARY:${"x".repeat(decalage)}${caractere.repeat(60)}`;
    const pliee = plierLigne(ligne);
    const physiques = pliee.split("\r\n");
    expect(physiques.length).toBeGreaterThan(1);
    for (const [rang, physique] of physiques.entries()) {
      const taille = Buffer.byteLength(physique, "utf8");
      expect(taille).toBeLessThanOrEqual(75);
      expect(physique).not.toMatch(/[\uD800-\uDBFF]$|^ ?[\uDC00-\uDFFF]/);
      if (rang > 0) expect(physique.startsWith(" ")).toBe(true);
      // Filled as far as the next character allows.
      if (rang < physiques.length - 1) {
        expect(taille + Buffer.byteLength(String.fromCodePoint(physiques[rang + 1]!.slice(1).codePointAt(0)!))).toBeGreaterThan(75);
      }
    }
    expect(pliee.replaceAll("\r\n ", "")).toBe(ligne);
  });

  it("leaves a line of exactly 75 octets whole and folds one of 76", () => {
    expect(plierLigne("A".repeat(75))).toBe("A".repeat(75));
    expect(plierLigne("A".repeat(76))).toBe(`${"A".repeat(75)}\r\n A`);
  });
});

describe("echapperTexte", () => {
  it.each([
    ["a;b,c", "a\\;b\\,c"],
    ["C:\\dossier", "C:\\\\dossier"],
    ["ligne 1\r\nligne 2\nligne 3\rfin", "ligne 1\\nligne 2\\nligne 3\\nfin"],
    ["cloche\u0007 et\ttab", "cloche et\ttab"],
    ["déjà « vu »", "déjà « vu »"],
  ])("%j → %j", (brut, echappe) => {
    expect(echapperTexte(brut)).toBe(echappe);
  });
});

describe("relances dans le calendrier", () => {
  // The vœu "En attente" last changed on 1 December: due on the 22nd with the default delay, on the 11th with 10 days.
  const relances = (delai: number, version = 2) =>
    rassemblerRelances(
      { voeux_universites: tables(version).voeux_universites.map((fiche) => ({ ...fiche, modifie_le: "2026-12-01T08:00:00.000Z" })) },
      fusionnerStructure({ delaisRelance: { module1: delai } }),
      new Date(2026, 11, 28, 9),
    );

  it("adds one dated to-do per follow-up due, beside the deadlines' events", () => {
    const texte = calendrierEcheances(rassemblerEcheances(tables(), AUJOURDHUI), "", EXPORT, relances(10));
    const calendrier = new ICAL.Component(ICAL.parse(texte));
    expect(calendrier.getAllSubcomponents("vevent")).toHaveLength(3);
    const taches = calendrier.getAllSubcomponents("vtodo").map((tache) =>
      ["uid", "summary", "status", "dtstart", "due", "sequence", "description"].map((nom) => tache.getFirstPropertyValue(nom)?.toString()),
    );
    expect(taches).toEqual([
      [
        "relance-voeux_universites-3b1e6f0c-voeu@veldor-orvanel-pro",
        `Relancer : ${LONG_ACCENTUE}`,
        "NEEDS-ACTION",
        "2026-12-11",
        "2026-12-12",
        "1",
        [
          "Module : Vœux d'universités et admissions",
          `Fiche : ${LONG_ACCENTUE}`,
          "Statut : En attente (sans nouvelles depuis 27 jours, depuis le 01/12/2026)",
        ].join("\n"),
      ],
    ]);
    expect(uidRelance(relances(21)[0]!)).toBe(taches[0]![0]);
    expect(relances(21)[0]!.jourDu).toBe("20261222");
  });

  it("exports the follow-ups even without any open deadline, and counts them in its message", async () => {
    const invoke = vi.fn(async (_commande: string, args: Record<string, unknown>) => `/tmp/${String(args.nomFichier)}`);
    vi.stubGlobal("__VELDOR_HOTE__", { invoke });
    const resultat = await exporterCalendrier([], "", new Date(2026, 11, 28, 9), relances(21));
    expect(resultat.message).toBe("0 échéance(s) et 1 relance(s) exportée(s) dans le calendrier. Fichier enregistré dans : /tmp/echeances-28-12-2026.ics");
  });
});

describe("exporterCalendrier", () => {
  it("saves echeances-JJ-MM-AAAA.ics through the host's file command", async () => {
    const invoke = vi.fn(async (_commande: string, args: Record<string, unknown>) => `/home/julie/Documents/VELDOR Orvanel Pro/${String(args.nomFichier)}`);
    vi.stubGlobal("__VELDOR_HOTE__", { invoke });
    const echeances = rassemblerEcheances(tables(), AUJOURDHUI);
    const resultat = await exporterCalendrier(echeances, "Famille Mbemba", new Date(2026, 0, 5, 10));
    expect(invoke).toHaveBeenCalledTimes(1);
    const [commande, args] = invoke.mock.calls[0]!;
    expect(commande).toBe("enregistrer_fichier_local");
    expect(args).toMatchObject({ dossierApp: "VELDOR Orvanel Pro", nomFichier: "echeances-05-01-2026.ics", ouvrirApres: false });
    expect(parser(Buffer.from(String(args.contenuBase64), "base64").toString("utf8")).evenements).toHaveLength(3);
    expect(resultat).toEqual({
      ok: true,
      chemin: "/home/julie/Documents/VELDOR Orvanel Pro/echeances-05-01-2026.ics",
      message: "3 échéance(s) exportée(s) dans le calendrier. Fichier enregistré dans : /home/julie/Documents/VELDOR Orvanel Pro/echeances-05-01-2026.ics",
    });
  });

  it("writes nothing when no item is open, and passes a refusal of the host on", async () => {
    const invoke = vi.fn(async () => {
      throw "Écriture fichier impossible : disque plein";
    });
    vi.stubGlobal("__VELDOR_HOTE__", { invoke });
    expect(await exporterCalendrier([], "")).toEqual({ ok: false, message: "Aucune échéance ouverte à exporter." });
    expect(invoke).not.toHaveBeenCalled();
    const resultat = await exporterCalendrier(rassemblerEcheances(tables(), AUJOURDHUI), "");
    expect(resultat).toEqual({ ok: false, message: "Échec d'enregistrement Windows : Écriture fichier impossible : disque plein" });
  });

  it("names the file after the local day", () => {
    expect(nomFichierCalendrier(new Date(2026, 11, 31, 23, 59))).toBe("echeances-31-12-2026.ics");
  });
});
