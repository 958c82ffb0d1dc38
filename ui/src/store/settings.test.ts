import { afterEach, describe, expect, it, vi } from 'vitest'
import {
  KEYS,
  readBool,
  readIslandTheme,
  readOpacity,
  readThemeMode,
  readTrafficStats,
  restoreFromHost,
  writeText,
  writeTrafficStats,
} from './settings'
import { stubLocalStorage } from '../test-support/memoryStorage'


afterEach(() => vi.unstubAllGlobals())

describe('settings read back from a damaged or edited store', () => {
  it.each([
    ['40', 40],
    ['-1e30', 100],
    ['1e30', 100],
    ['-5', 100],
    ['250', 100],
    ['33.3', 100],
    ['null', 100],
    ['', 100],
  ])('opacity %j reads %d', (text, value) => {
    stubLocalStorage({ [KEYS.islandOpacity]: text })
    expect(readOpacity()).toBe(value)
  })

  it('every other setting falls back to its default on a bad value', () => {
    stubLocalStorage({ [KEYS.themeMode]: 'DARK', [KEYS.islandTheme]: '{}', [KEYS.musicCtrl]: '1' })
    expect([readThemeMode(), readIslandTheme(), readBool(KEYS.musicCtrl)]).toEqual(['light', 'black', false])
  })

  it.each([
    ['not JSON', '{"2026-01-0', {}],
    ['an array', '[1,2]', {}],
    ['a number', '1e30', {}],
    ['null', 'null', {}],
    ['a good day', '{"2026-01-02":{"up":5,"down":7}}', { '2026-01-02': { up: 5, down: 7 } }],
    [
      'bad counts read 0',
      '{"2026-01-02":{"up":-1e30,"down":"7"},"2026-01-03":{"up":1e300,"down":null},"2026-01-04":3}',
      { '2026-01-02': { up: 0, down: 0 }, '2026-01-03': { up: 0, down: 0 }, '2026-01-04': { up: 0, down: 0 } },
    ],
    [
      'members that are no date are dropped',
      '{"__proto__":{"up":1},"total":{"up":9,"down":9},"2026-1-2":{"up":1,"down":1},"2026-01-05":{"up":2,"down":3}}',
      { '2026-01-05': { up: 2, down: 3 } },
    ],
  ])('traffic statistics: %s', (_name, text, stats) => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    stubLocalStorage({ [KEYS.trafficStats]: text })
    const read = readTrafficStats()
    expect(read).toEqual(stats)
    expect(Object.getPrototypeOf(read)).toBe(Object.prototype)
  })
})

describe('the host keeps a copy of the store', () => {
  const week = { '2026-12-10': { up: 100, down: 2000 }, '2026-12-11': { up: 5, down: 6 } }

  it('a save of statistics counted from an empty start keeps every stored day', () => {
    const store = stubLocalStorage({ [KEYS.trafficStats]: JSON.stringify(week) })
    writeTrafficStats({ '2026-12-11': { up: 1, down: 60 }, '2026-12-17': { up: 3, down: 4 } })
    expect(JSON.parse(store.get(KEYS.trafficStats)!)).toEqual({
      '2026-12-10': { up: 100, down: 2000 },
      '2026-12-11': { up: 5, down: 60 },
      '2026-12-17': { up: 3, down: 4 },
    })
  })

  it('the start writes back what the host gives; then every change sends the whole store, counted', async () => {
    const store = stubLocalStorage({ [KEYS.themeMode]: 'light', other: 'not ours' })
    const calls: [string, Record<string, unknown>][] = []
    vi.stubGlobal('window', {
      __TWL__: {
        invoke: async (name: string, args: Record<string, unknown>) => {
          calls.push([name, args])
          return name === 'restore_store' ? { [KEYS.islandOpacity]: '40', [KEYS.storeRevision]: '7', bad: 1 } : null
        },
      },
    })
    await restoreFromHost()
    expect(calls).toEqual([['restore_store', { store: JSON.stringify({ [KEYS.themeMode]: 'light' }) }]])
    expect(readOpacity()).toBe(40)
    writeText(KEYS.themeMode, 'dark')
    writeText(KEYS.pinTaskbar, 'true')
    await vi.waitFor(() => expect(calls).toHaveLength(2))
    expect(calls[1][0]).toBe('keep_store')
    expect(JSON.parse(calls[1][1].store as string)).toEqual({
      [KEYS.themeMode]: 'dark',
      [KEYS.islandOpacity]: '40',
      [KEYS.storeRevision]: '8',
      [KEYS.pinTaskbar]: 'true',
    })
    expect(store.has('bad')).toBe(false)
    // The statistics' saves are kept too but leave the count alone, as does a setting written unchanged.
    writeTrafficStats({ '2026-12-17': { up: 3, down: 4 } })
    writeText(KEYS.pinTaskbar, 'true')
    await vi.waitFor(() => expect(calls).toHaveLength(3))
    const kept = JSON.parse(calls[2][1].store as string)
    expect(kept[KEYS.storeRevision]).toBe('8')
    expect(JSON.parse(kept[KEYS.trafficStats])).toEqual({ '2026-12-17': { up: 3, down: 4 } })
  })
})

describe('a store that takes writes without keeping them (one the engine could not open)', () => {
  it('the page runs on what the host gave back and what it changed since', async () => {
    stubLocalStorage({}, { keeps: false })
    vi.stubGlobal('window', {
      __TWL__: { invoke: async (name: string) => (name === 'restore_store' ? { [KEYS.islandOpacity]: '40' } : null) },
    })
    vi.spyOn(console, 'error').mockImplementation(() => {})
    await restoreFromHost()
    expect(readOpacity()).toBe(40)
    writeText(KEYS.themeMode, 'dark')
    expect(readThemeMode()).toBe('dark')
  })
})
