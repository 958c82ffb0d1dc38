// For the composables' tests: the island's state over an in-memory settings store.
import { vi } from 'vitest'
import { createIslandState, islandViews } from './state'
import { TimerSet } from './timers'

export function islandFixture(settings: Record<string, string> = {}) {
  const store = new Map(Object.entries(settings))
  vi.stubGlobal('localStorage', {
    getItem: (k: string) => store.get(k) ?? null,
    setItem: (k: string, value: string) => void store.set(k, String(value)),
  })
  const s = createIslandState()
  return { s, v: islandViews(s), timers: new TimerSet(), store }
}
