import { afterEach, describe, expect, it, vi } from 'vitest'
import { useIslandSettings } from './useIslandSettings'
import { stubLocalStorage } from '../test-support/memoryStorage'

function setup(values: Record<string, string> = {}) {
  const store = stubLocalStorage(values)
  return { store, settings: useIslandSettings() }
}

describe('island settings', () => {
  afterEach(() => vi.unstubAllGlobals())

  it('are read from the store once, at set-up', () => {
    const { store, settings } = setup({
      twl_island_opacity: '40',
      twl_island_theme: 'white',
      twl_glow_border: 'true',
      twl_music_ctrl: 'true',
      twl_pin_taskbar: 'true',
    })
    expect(settings.state).toEqual({
      opacity: 40,
      theme: 'white',
      glow: true,
      musicMode: true,
      hardwareMode: false,
      pinned: true,
      locked: false,
      musicGeneration: 0,
    })
    store.set('twl_island_theme', 'black')
    expect(settings.state.theme).toBe('white')
    expect(setup().settings.state).toMatchObject({ opacity: 100, theme: 'black', glow: false, pinned: false })
  })

  it.each<[string, (s: ReturnType<typeof useIslandSettings>) => void, Record<string, unknown>]>([
    ['an opacity', (s) => s.onOpacity({ opacity: 25 }), { opacity: 25 }],
    ['an opacity that is no number', (s) => s.onOpacity({ opacity: 'x' }), { opacity: 100 }],
    ['no opacity payload', (s) => s.onOpacity(null), { opacity: 100 }],
    ['a theme', (s) => s.onTheme({ theme: 'white' }), { theme: 'white' }],
    ['a theme that is no text', (s) => s.onTheme({ theme: 1 }), { theme: 'black' }],
    ['hardware on', (s) => s.onHardwareMon({ enabled: true }), { hardwareMode: true }],
    ['hardware "true" as text', (s) => s.onHardwareMon({ enabled: 'true' }), { hardwareMode: false }],
    ['pinned', (s) => s.onPinTaskbar({ enabled: true }), { pinned: true }],
  ])('a page event: %s', (_, act, expected) => {
    const { store, settings } = setup()
    act(settings)
    expect(settings.state).toMatchObject(expected)
    expect(store.size).toBe(0) // the main panel stored it already
  })

  it('tells whether a pin payload held the setting: only then does the island dock again', () => {
    const { settings } = setup()
    expect(settings.onPinTaskbar({ enabled: false })).toBe(true)
    expect(settings.onPinTaskbar({})).toBe(false)
    expect(settings.onPinTaskbar('on')).toBe(false)
  })

  it('music turned on mounts the music view afresh and turns the glow on, unless it was ever set', () => {
    const { store, settings } = setup()
    settings.onMusicCtl({ enabled: true })
    expect(settings.state).toMatchObject({ musicMode: true, glow: true, musicGeneration: 1 })
    expect(store.get('twl_glow_border')).toBe('true')
    settings.onMusicCtl({ enabled: false })
    settings.onMusicCtl({ enabled: 1 })
    expect(settings.state).toMatchObject({ musicMode: false, musicGeneration: 1 })

    const chosen = setup({ twl_glow_border: 'false' })
    chosen.settings.onMusicCtl({ enabled: true })
    expect(chosen.settings.state).toMatchObject({ musicMode: true, glow: false, musicGeneration: 1 })
    expect(chosen.store.get('twl_glow_border')).toBe('false')
  })

  it('the menu switches store the glow and the lock and return them', () => {
    const { store, settings } = setup({ twl_position_locked: 'true' })
    expect(settings.toggleGlow()).toBe(true)
    expect(settings.toggleLock()).toBe(false)
    expect([settings.state.glow, settings.state.locked]).toEqual([true, false])
    expect([store.get('twl_glow_border'), store.get('twl_position_locked')]).toEqual(['true', 'false'])
  })
})
