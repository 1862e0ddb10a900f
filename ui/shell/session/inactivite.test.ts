import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  raisonExpiration,
  seuilInactivite,
  surveillerInactivite,
  type CauseExpiration,
  type Visibilite,
} from "./inactivite";

const MINUTE = 60000;

class PageSimulee extends EventTarget implements Visibilite {
  visibilityState: DocumentVisibilityState = "visible";
  basculer(etat: DocumentVisibilityState) {
    this.visibilityState = etat;
    this.dispatchEvent(new Event("visibilitychange"));
  }
}

let fenetre: EventTarget;
let page: PageSimulee;
let causes: CauseExpiration[];
let arreter: () => void;

function surveiller(invite = false) {
  arreter = surveillerInactivite({
    seuilMs: seuilInactivite(invite),
    onExpiration: (cause) => causes.push(cause),
    maintenant: () => Date.now(),
    fenetre,
    visibilite: page,
  });
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2026-03-02T08:00:00Z") });
  fenetre = new EventTarget();
  page = new PageSimulee();
  causes = [];
});
afterEach(() => {
  arreter?.();
  vi.useRealTimers();
});

describe("surveillerInactivite on the owner's machine", () => {
  it("keeps the session at 14 min 59 s and locks at the first check from 15 min", () => {
    surveiller();
    vi.advanceTimersByTime(14 * MINUTE + 59000);
    expect(causes).toEqual([]);
    vi.advanceTimersByTime(1000);
    expect(causes).toEqual(["inactivite"]);
    vi.advanceTimersByTime(30 * MINUTE);
    expect(causes).toEqual(["inactivite"]);
  });

  it("checks only every 15 s, so the lock comes by 15 min 15 s", () => {
    surveiller();
    vi.advanceTimersByTime(7000);
    fenetre.dispatchEvent(new Event("keydown"));
    // Idle from 7 s: 15 min are reached at 15:07, the check at 15:15 locks.
    vi.advanceTimersByTime(15 * MINUTE + 7000);
    expect(causes).toEqual([]);
    vi.advanceTimersByTime(1000);
    expect(causes).toEqual(["inactivite"]);
  });

  it.each(["pointerdown", "keydown"])("counts a %s anywhere as activity", (evenement) => {
    surveiller();
    vi.advanceTimersByTime(10 * MINUTE);
    fenetre.dispatchEvent(new Event(evenement));
    vi.advanceTimersByTime(10 * MINUTE);
    expect(causes).toEqual([]);
  });

  it("locks with the background cause when shown again after 15 min hidden", () => {
    surveiller();
    page.basculer("hidden");
    vi.setSystemTime(Date.now() + 15 * MINUTE);
    page.basculer("visible");
    expect(causes).toEqual(["arriere-plan"]);
  });

  it("forgets a shorter absence", () => {
    surveiller();
    fenetre.dispatchEvent(new Event("pointerdown"));
    page.basculer("hidden");
    vi.setSystemTime(Date.now() + 14 * MINUTE);
    page.basculer("visible");
    fenetre.dispatchEvent(new Event("pointerdown"));
    page.basculer("hidden");
    vi.setSystemTime(Date.now() + 2 * MINUTE);
    page.basculer("visible");
    expect(causes).toEqual([]);
  });

  it("stops listening once stopped", () => {
    surveiller();
    arreter();
    vi.advanceTimersByTime(60 * MINUTE);
    page.basculer("hidden");
    vi.setSystemTime(Date.now() + 60 * MINUTE);
    page.basculer("visible");
    expect(causes).toEqual([]);
  });
});

describe("on a guest device", () => {
  it("signs out after 5 minutes", () => {
    surveiller(true);
    vi.advanceTimersByTime(4 * MINUTE + 59000);
    expect(causes).toEqual([]);
    vi.advanceTimersByTime(15000);
    expect(causes).toEqual(["inactivite"]);
  });
});

describe("raisonExpiration", () => {
  it.each<[CauseExpiration, boolean, string]>([
    ["inactivite", false, "Verrouillage automatique après 15 minutes d'inactivité."],
    ["arriere-plan", false, "Verrouillage automatique après 15 minutes en arrière-plan."],
    ["inactivite", true, "Session Wi-Fi expirée après 5 minutes d'inactivité."],
    ["arriere-plan", true, "Session Wi-Fi fermée après 5 minutes d'inactivité."],
  ])("%s, guest %s: %s", (cause, invite, texte) => {
    expect(raisonExpiration(cause, invite)).toBe(texte);
  });
});
