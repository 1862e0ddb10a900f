// Fresh in-memory database for each unit test of the store.
import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { fermerBase } from "./base";

export function repartirDeZero(): void {
  fermerBase();
  globalThis.indexedDB = new IDBFactory();
}
