// The bridge script of the Windows window, run against a stand-in for
// window.chrome.webview: calls leave as numbered messages, and each answer
// settles the call that carries its number.
import { readFileSync } from "node:fs";
import { runInNewContext } from "node:vm";
import { describe, expect, it } from "vitest";

const source = readFileSync(new URL("../../socle/plateforme/pont_webview2.cpp", import.meta.url), "utf8");
const script = source.slice(source.indexOf('R"JS(') + 'R"JS('.length, source.indexOf(')JS"'));

type Invoke = (commande: string, args?: unknown) => Promise<unknown>;

function page(avecVueWeb = true) {
  const envoyes: Array<{ id: number; commande: string; args: unknown }> = [];
  const ecouteurs: Array<(evenement: { data: unknown }) => void> = [];
  const fenetre: Record<string, unknown> = {};
  if (avecVueWeb) {
    fenetre.chrome = {
      webview: {
        postMessage: (message: unknown) => {
          expect(typeof message).toBe("string");
          envoyes.push(JSON.parse(message as string));
        },
        addEventListener: (type: string, ecouteur: (evenement: { data: unknown }) => void) => {
          if (type === "message") ecouteurs.push(ecouteur);
        },
      },
    };
  }
  fenetre.window = fenetre;
  runInNewContext(script, fenetre);
  const repondre = (data: unknown) => ecouteurs.forEach((ecouteur) => ecouteur({ data }));
  const pont = fenetre.__VELDOR_HOTE__ as { invoke: Invoke } | undefined;
  return { fenetre, envoyes, repondre, pont };
}

describe("pont de la fenêtre Windows", () => {
  it("met le même objet sous les deux noms globaux, sans qu'on puisse le remplacer", () => {
    const { fenetre, pont } = page();
    expect(typeof pont?.invoke).toBe("function");
    expect(fenetre.veldorPont).toBe(pont);
    expect(() => {
      fenetre.veldorPont = null;
    }).toThrow(TypeError);
    expect(fenetre.veldorPont).toBe(pont);
  });

  it("n'existe pas hors de la vue web", () => {
    const { fenetre } = page(false);
    expect(fenetre.__VELDOR_HOTE__).toBeUndefined();
    expect(fenetre.veldorPont).toBeUndefined();
  });

  it("envoie chaque appel numéroté et résout chacun avec sa propre réponse", async () => {
    const { envoyes, repondre, pont } = page();
    const premier = pont!.invoke("etat_serveur_wifi", {});
    const second = pont!.invoke("ouvrir_url_externe", { url: "https://exemple.invalid/" });
    const sansArguments = pont!.invoke("arreter_serveur_wifi");
    expect(envoyes.map((m) => m.commande)).toEqual(["etat_serveur_wifi", "ouvrir_url_externe", "arreter_serveur_wifi"]);
    expect(envoyes[1]!.args).toEqual({ url: "https://exemple.invalid/" });
    expect(envoyes[2]!.args).toEqual({});
    expect(new Set(envoyes.map((m) => m.id)).size).toBe(3);

    repondre({ id: envoyes[2]!.id, ok: true, valeur: null });
    repondre({ id: envoyes[1]!.id, ok: false, erreur: "Ouverture externe refusée." });
    repondre({ id: envoyes[0]!.id, ok: true, valeur: '{"actif":false}' });
    await expect(sansArguments).resolves.toBeNull();
    await expect(second).rejects.toBe("Ouverture externe refusée.");
    await expect(premier).resolves.toBe('{"actif":false}');
  });

  it("ignore les réponses qui ne correspondent à aucun appel en cours", async () => {
    const { envoyes, repondre, pont } = page();
    const appel = pont!.invoke("tirer_mutations_wifi", {});
    const numero = envoyes[0]!.id;
    repondre("texte");
    repondre(null);
    repondre({ id: numero + 1, ok: false, erreur: "pas pour cet appel" });
    repondre({ id: numero, ok: true, valeur: "[]" });
    repondre({ id: numero, ok: false, erreur: "seconde réponse" });
    await expect(appel).resolves.toBe("[]");
  });
});
