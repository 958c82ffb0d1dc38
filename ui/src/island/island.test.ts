import { nextTick } from 'vue'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { KEYS } from '../store/settings'
import { createIsland } from './island'
import { withFakeClock, zh } from './testFixture'
import { countListeners, scriptedHost } from '../test-support/scriptedHost'
import { stubLocalStorage } from '../test-support/memoryStorage'

const ANSWERS: Record<string, unknown> = {
  get_random_cover_url: '',
  window_docking_monitor: { x: 0, y: 0, width: 1920, height: 1080, scale: 1 },
  window_inner_size: { width: 200, height: 40 },
}

/** A scripted host on a stand-in window and document, over an in-memory settings store. */
function fakePage(settings: Record<string, string>) {
  const page = scriptedHost('widget', (name) => ANSWERS[name])
  const domListeners = new Set<string>()
  stubLocalStorage(settings)
  vi.stubGlobal('performance', { now: () => Date.now() })
  vi.stubGlobal('requestAnimationFrame', (step: () => void) => setTimeout(step, 16))
  vi.stubGlobal('document', countListeners(new EventTarget(), 'document', domListeners))
  const standIn = countListeners(new EventTarget(), 'window', domListeners)
  vi.stubGlobal('window', Object.assign(standIn, { devicePixelRatio: 1, __TWL__: page.host }))
  return { ...page, domListeners }
}

// Every poll and cycle on: the music, hardware and rotation timers all run.
const BUSY = { [KEYS.musicCtrl]: 'true', [KEYS.hardwareMon]: 'true', [KEYS.rotationMode]: 'true' }

describe('island teardown', () => {
  withFakeClock()
  beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}))

  it('stopping the island ends every timer, watcher and listener', async () => {
    const page = fakePage(BUSY)
    const island = createIsland(zh)
    void island.start()
    await vi.advanceTimersByTimeAsync(1000)
    // Running: the host is asked for the readings and they are heard (the track shows the bars),
    // the page's events are heard, a message takes the capsule.
    page.fire('island-feed', { net: [1000, 1000], music: ['歌', '人', true], latency: 20 })
    await vi.advanceTimersByTimeAsync(5000)
    expect(page.commands).toEqual(expect.arrayContaining(['set_island_feed', 'set_spectrum_shown']))
    expect(island.music.playing).toBe(true)
    expect(page.listening()).toBeGreaterThan(0)
    const dom = ['document:contextmenu', 'document:keydown', 'document:mousemove', 'document:mouseup', 'window:blur']
    expect([...page.domListeners].sort()).toEqual(dom)
    page.fire('system-event', '已锁定')
    await nextTick()
    expect(island.toast.showing).toBe(true)

    const barsShown = island.v.musicActive.value
    const before = page.commands.length
    island.stop()
    // The host stops sending the readings and the bars it was sending.
    expect(page.commands.slice(before).sort()).toEqual(
      barsShown ? ['set_island_feed', 'set_spectrum_shown'] : ['set_island_feed'],
    )
    const sent = page.commands.length
    await vi.advanceTimersByTimeAsync(60_000)
    expect(page.commands.slice(sent)).toEqual([])
    expect(page.listening()).toBe(0)
    expect(page.domListeners.size).toBe(0)
    expect(vi.getTimerCount()).toBe(0)
    // The view watchers are gone too: a change no longer asks for a size.
    island.settings.onHardwareMon({ enabled: false })
    island.settings.onMusicCtl({ enabled: false })
    await nextTick()
    expect(page.commands.length).toBe(sent)
  })

  it('an island dropped while it docks starts nothing afterwards', async () => {
    const page = fakePage(BUSY)
    const island = createIsland(zh)
    void island.start()
    island.stop()
    await vi.advanceTimersByTimeAsync(60_000)
    expect(page.commands).toEqual([])
    expect(page.listening()).toBe(0)
    expect(page.domListeners.size).toBe(0)
    expect(vi.getTimerCount()).toBe(0)
  })
})

describe('the stored player', () => {
  withFakeClock()

  it.each<[string, Record<string, string>, string]>([
    ['a stored player', { ...BUSY, [KEYS.targetPlayer]: 'spotify' }, 'spotify'],
    ['nothing stored: the default', BUSY, 'netease'],
  ])('%s reaches the host before the island asks for its readings', async (_, settings, player) => {
    const page = fakePage(settings)
    const island = createIsland(zh)
    void island.start()
    await vi.advanceTimersByTimeAsync(2000)
    const told = page.commands.indexOf('set_target_player')
    expect(told).toBeGreaterThanOrEqual(0)
    expect(page.args[told]).toEqual({ player })
    expect(told).toBeLessThan(page.commands.indexOf('set_island_feed'))
    island.stop()
  })
})

describe('island docking across monitor changes', () => {
  withFakeClock()
  beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}))

  const press = (x: number) => ({ button: 0, clientX: x, clientY: 10, target: null }) as unknown as MouseEvent
  const placements = (commands: string[]) =>
    commands.filter((c) => c === 'window_docking_monitor' || c === 'window_set_position')

  it.each<[string, Record<string, string>]>([
    ['at the top centre', {}],
    ['on the taskbar', { [KEYS.pinTaskbar]: 'true' }],
  ])('a docked island %s docks again on the docking monitor; a dragged one stays', async (_, settings) => {
    const page = fakePage(settings)
    const island = createIsland(zh)
    void island.start()
    await vi.advanceTimersByTimeAsync(1000)
    expect(placements(page.commands)).toEqual(['window_docking_monitor', 'window_set_position'])
    expect(page.commands).not.toContain('window_current_monitor')

    page.commands.length = 0
    page.fire('monitors-changed', null)
    await vi.advanceTimersByTimeAsync(1000)
    expect(placements(page.commands)).toEqual(['window_docking_monitor', 'window_set_position'])

    if (settings[KEYS.pinTaskbar]) return island.stop() // a pinned island never drags
    island.onPress(press(10))
    island.onMove(press(60))
    expect(page.commands).toContain('window_start_drag')
    page.commands.length = 0
    page.fire('monitors-changed', null)
    await vi.advanceTimersByTimeAsync(1000)
    expect(placements(page.commands)).toEqual([])
    island.stop()
  })
})

describe('a hidden island is placed, never shown', () => {
  withFakeClock()
  beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}))

  const shows = (commands: string[]) => commands.filter((c) => c === 'window_show').length
  const moved = (commands: string[]) => commands.includes('window_set_position')

  // Silent message mode kept from the last run, and the island turned off with the panel's
  // switch: the docking of the start and the one after a monitor change place the window but do
  // not map it (an invisible window would take the clicks at the top centre).
  it.each<[string, Record<string, string>]>([
    ['at the top centre', {}],
    ['on the taskbar', { [KEYS.pinTaskbar]: 'true' }],
  ])('%s', async (_, settings) => {
    const silent = fakePage({ ...settings, [KEYS.msgMode]: 'true' })
    const quiet = createIsland(zh)
    void quiet.start()
    await vi.advanceTimersByTimeAsync(1000)
    expect(moved(silent.commands)).toBe(true)
    expect(shows(silent.commands)).toBe(0)
    silent.commands.length = 0
    silent.fire('monitors-changed', null)
    await vi.advanceTimersByTimeAsync(1000)
    expect(moved(silent.commands)).toBe(true)
    expect(shows(silent.commands)).toBe(0)
    quiet.stop()

    const page = fakePage(settings)
    const island = createIsland(zh)
    void island.start()
    await vi.advanceTimersByTimeAsync(1000)
    expect(shows(page.commands)).toBeGreaterThan(0)
    page.fire('control-island-visibility', { show: false })
    await vi.advanceTimersByTimeAsync(1000)
    expect(page.commands).toContain('window_hide')
    page.commands.length = 0
    page.fire('monitors-changed', null)
    await vi.advanceTimersByTimeAsync(1000)
    expect(moved(page.commands)).toBe(true)
    expect(shows(page.commands)).toBe(0)
    // Turned on again, it shows where the last docking put it.
    page.fire('control-island-visibility', { show: true })
    await vi.advanceTimersByTimeAsync(1000)
    expect(shows(page.commands)).toBe(1)
    island.stop()
  })
})
