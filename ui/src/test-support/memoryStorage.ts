// For tests: the page's settings store in memory, in place of the engine's localStorage.
import { vi } from 'vitest'

/** A Storage over `values`; with `keeps: false`, one that takes writes without keeping them. */
export function memoryStorage(values: Record<string, string> = {}, { keeps = true } = {}) {
  const store = new Map(Object.entries(values))
  const storage: Storage = {
    getItem: (key) => store.get(key) ?? null,
    setItem: (key, value) => void (keeps && store.set(key, String(value))),
    removeItem: (key) => void store.delete(key),
    clear: () => store.clear(),
    key: (index) => [...store.keys()][index] ?? null,
    get length() {
      return store.size
    },
  }
  return { store, storage }
}

/** Puts a memory store in place of localStorage (until vi.unstubAllGlobals) and returns its map. */
export function stubLocalStorage(values: Record<string, string> = {}, options?: { keeps?: boolean }) {
  const { store, storage } = memoryStorage(values, options)
  vi.stubGlobal('localStorage', storage)
  return store
}
