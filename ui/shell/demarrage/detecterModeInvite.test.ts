import { describe, expect, it, vi } from "vitest";
import { detecterModeInvite, type SignesPage } from "./detecterModeInvite";

const json = (corps: unknown, status = 200) =>
  new Response(JSON.stringify(corps), { status, headers: { "Content-Type": "application/json; charset=utf-8" } });
const infoMaitre = { mode_principal: true, app_nom: "VELDOR Orvanel Pro", app_version: "1.0.1", structure_nom: "Lycée", revision: 7 };

function signes(adresse: string, autres: Partial<SignesPage> = {}): SignesPage {
  return { adresse, metaHote: false, pontPresent: false, lire: vi.fn(async () => json(infoMaitre)), ...autres };
}

describe("detecterModeInvite", () => {
  it.each([
    ["the owner's window", "veldor://app/index.html", { pontPresent: true, metaHote: true }],
    ["a plain page without any sign", "http://127.0.0.1:5173/", {}],
  ])("says owner for %s without asking the server", async (_cas, adresse, autres) => {
    const page = signes(adresse, autres);
    expect(await detecterModeInvite(page)).toEqual({ estSecondaire: false, inviteParam: "" });
    expect(page.lire).not.toHaveBeenCalled();
  });

  it("asks the server with JSON accepted and no cache, and keeps its identity", async () => {
    const page = signes("http://192.168.1.20:47820/", { metaHote: true });
    const { mode_principal: _marque, ...identite } = infoMaitre;
    expect(await detecterModeInvite(page)).toEqual({ estSecondaire: true, inviteParam: "", ...identite });
    expect(page.lire).toHaveBeenCalledWith("/api/wifi/info", { headers: { Accept: "application/json" }, cache: "no-store" });
  });

  it("asks even with the bridge when the address says join, and trims the code", async () => {
    const page = signes("veldor://app/index.html?invite=%20123456%20", { pontPresent: true });
    expect(await detecterModeInvite(page)).toMatchObject({ estSecondaire: true, inviteParam: "123456" });
    expect(page.lire).toHaveBeenCalledOnce();
  });

  const repondre = (reponse: () => Promise<Response>) => ({ metaHote: true, lire: reponse });
  it.each<[string, string, () => Promise<Response>, boolean]>([
    ["an error status, join path", "http://h/rejoindre-equipe", async () => json({}, 500), true],
    ["an error status, meta only", "http://h/", async () => json({}, 404), false],
    ["an HTML answer, join path", "http://h/rejoindre-equipe?invite=1", async () => new Response("<html>", { headers: { "Content-Type": "text/html" } }), false],
    ["an answer without mode_principal, join parameter", "http://h/?invite=42", async () => json({ ok: true }), true],
    ["an answer without mode_principal, meta only", "http://h/", async () => json({ mode_principal: false }), false],
    ["unreadable JSON, join path", "http://h/rejoindre-equipe/x", async () => new Response("{", { headers: { "Content-Type": "application/json" } }), true],
    ["a network failure, join path", "http://h/rejoindre-equipe", () => Promise.reject(new TypeError("Failed to fetch")), true],
    ["a network failure, meta only", "http://h/", () => Promise.reject(new TypeError("Failed to fetch")), false],
  ])("after %s decides guest = %s", async (_cas, adresse, reponse, attendu) => {
    const resultat = await detecterModeInvite(signes(adresse, repondre(reponse)));
    expect(resultat.estSecondaire).toBe(attendu);
    expect(resultat.app_nom).toBeUndefined();
  });

  it("keeps the code with a guest result", async () => {
    const resultat = await detecterModeInvite(signes("http://h/rejoindre-equipe?invite=654321", { lire: () => Promise.reject(new Error()) }));
    expect(resultat).toEqual({ estSecondaire: true, inviteParam: "654321" });
  });
});
