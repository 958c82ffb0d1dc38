// @vitest-environment happy-dom
import { createApp, nextTick } from 'vue'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPageI18n } from '../shared/i18n'
import { POLL_INTERVAL_MS } from './constants'
import MainPanel from './MainPanel.vue'
import { messages } from './messages'
import { countListeners, scriptedHost } from '../test-support/scriptedHost'

// The chart library needs a real canvas: a stand-in counts the charts that are alive.
const charts = vi.hoisted(() => ({ live: new Set<object>() }))
vi.mock('./charts', () => ({
  createChart(el: HTMLElement | null) {
    if (!el) return null
    const chart = { setOption: () => {}, resize: () => {}, dispose: () => void charts.live.delete(chart) }
    charts.live.add(chart)
    return chart
  },
}))

const ANSWERS: Record<string, (n: number) => unknown> = {
  app_version: () => '2.3.9',
  release_url: () => 'http://127.0.0.1:9/latest',
  autostart_is_enabled: () => false,
  is_widget_visible: () => true,
  get_network_stats: (n) => [1e6 + n * 2048, 1e6 + n * 1024],
}

function fakePage() {
  const page = scriptedHost('main', (name, n) => ANSWERS[name]?.(n))
  const domListeners = new Set<string>()
  window.__TWL__ = page.host
  countListeners(window, 'window', domListeners)
  countListeners(document, 'document', domListeners)
  const scheme = countListeners(new EventTarget(), 'scheme', domListeners)
  vi.stubGlobal('matchMedia', () => Object.assign(scheme, { matches: false }))
  vi.stubGlobal('fetch', async () => new Response(JSON.stringify({ tag_name: 'v2.3.9' }), { status: 200 }))
  return { ...page, domListeners }
}

function mountPanel() {
  const root = document.createElement('div')
  document.body.append(root)
  const app = createApp(MainPanel).use(createPageI18n(messages, 'zh-CN'))
  app.mount(root)
  return { root, unmount: () => app.unmount() }
}

describe('panel teardown', () => {
  beforeEach(() => {
    vi.useFakeTimers()
    localStorage.clear()
    charts.live.clear()
    vi.spyOn(console, 'log').mockImplementation(() => {})
  })
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
    vi.restoreAllMocks()
    delete window.__TWL__
    document.body.innerHTML = ''
  })

  it('unmounting the panel ends every timer, listener and chart', async () => {
    const page = fakePage()
    const panel = mountPanel()
    await vi.advanceTimersByTimeAsync(3 * POLL_INTERVAL_MS + 100)
    // Running: the poll reaches the host and is drawn, the host's events and the page's are
    // heard, the theme follows the system, and both cards' charts exist.
    expect(page.commands.filter((c) => c === 'get_network_stats').length).toBe(4)
    expect(panel.root.querySelector('.download-text')?.textContent).toBe('2.0 KB/s')
    // The totals the host pushes to every page (the island's feed) take the poll's place.
    for (let n = 1; n <= 4; n++) {
      page.fire('island-feed', { net: [1e6 + 3 * 2048 + n * 4096, 1e6] })
      await vi.advanceTimersByTimeAsync(800)
    }
    expect(page.commands.filter((c) => c === 'get_network_stats').length).toBe(4)
    expect(panel.root.querySelector('.download-text')?.textContent).toBe('5.0 KB/s')
    expect(page.listening()).toBe(4)
    expect([...page.domListeners].sort()).toEqual([
      'document:visibilitychange',
      'scheme:change',
      'window:contextmenu',
      'window:pagehide',
      'window:resize',
    ])
    page.fire('island-status-sync', { visible: false })
    await nextTick()
    expect(panel.root.querySelector('.status-badge')?.textContent).toBe('已关闭')
    panel.root.querySelector<HTMLElement>('.stats-toggle')?.click()
    // the chart library comes by a dynamic import
    await vi.advanceTimersByTimeAsync(0)
    expect(charts.live.size).toBe(2)
    // The statistics card's chart ends with the card.
    panel.root.querySelector<HTMLElement>('.stats-toggle')?.click()
    await nextTick()
    expect(charts.live.size).toBe(1)

    localStorage.removeItem('twl_traffic_stats')
    panel.unmount()
    // The day's statistics are written once more on the way out.
    expect(localStorage.getItem('twl_traffic_stats')).not.toBeNull()
    const sent = page.commands.length
    await vi.advanceTimersByTimeAsync(60_000)
    expect(page.commands.slice(sent)).toEqual([])
    expect(page.listening()).toBe(0)
    expect(page.domListeners.size).toBe(0)
    expect(charts.live.size).toBe(0)
    expect(vi.getTimerCount()).toBe(0)
  })

  it('listens to "打开设置" in the turn it mounts, before the host has answered', async () => {
    // A panel started by that very event (after a start at logon) hears it in that turn.
    const page = fakePage()
    const panel = mountPanel()
    expect(page.listensTo('open-settings-panel')).toBe(true)
    page.fire('open-settings-panel', null)
    await vi.advanceTimersByTimeAsync(0)
    expect(page.commands).toEqual(expect.arrayContaining(['window_show', 'window_restore', 'window_set_focus']))
    expect(panel.root.querySelector('.island-settings-btn')?.getAttribute('aria-pressed')).toBe('true')
    panel.unmount()
  })

  it('a panel unmounted while it starts starts nothing afterwards', async () => {
    const page = fakePage()
    mountPanel().unmount()
    await vi.advanceTimersByTimeAsync(60_000)
    expect(page.commands).toEqual(['set_target_player', 'set_language'])
    expect(page.listening()).toBe(0)
    expect(page.domListeners.size).toBe(0)
    expect(charts.live.size).toBe(0)
    expect(vi.getTimerCount()).toBe(0)
  })
})
