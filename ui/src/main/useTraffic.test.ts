import { effectScope } from 'vue'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { POLL_INTERVAL_MS } from './constants'
import { useTraffic } from './useTraffic'
import type { NetworkStats } from '../host'

const MIB2 = 512 * 1024

// Each answer is read one second after the one before, unless the test's clock says otherwise.
function setup(answers: unknown[], hidden?: () => boolean, clock?: (answered: number) => number) {
  let i = 0
  const saved: string[] = []
  const t = useTraffic({
    getNetworkStats: async () => {
      const a = answers[i++]
      if (a instanceof Error) throw a
      return a as NetworkStats
    },
    load: () => ({}),
    save: (s) => void saved.push(JSON.stringify(s)),
    now: () => new Date(2025, 2, 1, 12),
    hidden,
    clock: () => (clock ? clock(i) : i * 1000),
  })
  return { t, saved }
}

describe('status card poll', () => {
  it('shows speeds from the second poll; a failure keeps the totals so the next poll covers the gap and its time', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    const { t } = setup([[1000, 1000], new Error('busy'), ['x', 1], [1000 + 3 * 1024 * 1024, 1000 + 1536]])
    await t.poll()
    expect([t.downloadText.value, t.uploadText.value]).toEqual(['0 B/s', '0 B/s'])
    await t.poll()
    await t.poll()
    expect(err.mock.calls.map((c) => c[0])).toEqual(['控制台流量获取失败:', '控制台流量获取失败:'])
    await t.poll()
    // 3 MiB and 1.5 KiB over the three seconds since the first reading
    expect([t.downloadText.value, t.uploadText.value]).toEqual(['1.0 MB/s', '512 B/s'])
    expect(t.series.value).toHaveLength(15)
    expect(t.series.value.at(-1)).toBe(1)
    expect(t.overview.value).toEqual({ up: 1536, down: 3 * 1024 * 1024, month: 3 * 1024 * 1024 + 1536 })
    err.mockRestore()
  })

  it.each([
    // readings (ms after the first), each 1 MiB down and 2 KiB up later: texts after each, series tail
    ['on time', [1000, 2000], ['1.0 MB/s 2.0 KB/s', '1.0 MB/s 2.0 KB/s'], [1, 1]],
    ['late', [1600, 3600], ['640.0 KB/s 1.3 KB/s', '512.0 KB/s 1.0 KB/s'], [0.625, 0.5]],
    ['early', [500, 1000], ['2.0 MB/s 4.0 KB/s', '2.0 MB/s 4.0 KB/s'], [2, 2]],
    [
      'too close',
      [1000, 1050, 2000], // the second is measured with the third
      ['1.0 MB/s 2.0 KB/s', '1.0 MB/s 2.0 KB/s', '2.0 MB/s 4.0 KB/s'],
      [1, 2],
    ],
  ])('a %s poll divides by the time that really passed', async (_, times, texts, tail) => {
    const answers = [0, ...times].map((_t, n) => [1e6 + n * 2 * MIB2, 1e6 + n * 2048])
    const at = [0, ...times]
    const { t } = setup(answers, undefined, (answered) => at[answered - 1])
    await t.poll()
    const shown: string[] = []
    for (let n = 0; n < times.length; n++) {
      await t.poll()
      shown.push(`${t.downloadText.value} ${t.uploadText.value}`)
    }
    expect(shown).toEqual(texts)
    expect(t.series.value.slice(-2)).toEqual(tail)
    // the statistics add up the steps exactly, whatever the timing
    const n = times.length
    expect(t.overview.value).toEqual({ down: n * 2 * MIB2, up: n * 2048, month: n * (2 * MIB2 + 2048) })
  })

  it('keeps 15 sparkline values, download only', async () => {
    const answers = Array.from({ length: 20 }, (_, n) => [1e6 + n * MIB2, 1e6 + n * 5 * MIB2])
    const { t } = setup(answers)
    for (let n = 0; n < 20; n++) await t.poll()
    expect(t.series.value).toEqual(Array(15).fill(0.5))
  })

  it('counts while the page is hidden and draws nothing until it shows', async () => {
    let hidden = false
    const answers = [
      [1e6, 1e6],
      [1e6 + MIB2, 1e6],
      [1e6 + 3 * MIB2, 1e6 + 2048],
      [1e6 + 5 * MIB2, 1e6 + 4096],
    ]
    const { t } = setup(answers, () => hidden)
    await t.poll()
    await t.poll()
    const shown = { down: t.downloadText.value, series: t.series.value, revision: t.revision.value }
    hidden = true
    await t.poll()
    await t.poll()
    expect({ down: t.downloadText.value, series: t.series.value, revision: t.revision.value }).toEqual(shown)
    hidden = false
    t.shown()
    expect([t.downloadText.value, t.uploadText.value]).toEqual(['1.0 MB/s', '2.0 KB/s'])
    expect(t.series.value.slice(-3)).toEqual([0.5, 1, 1])
    expect(t.revision.value).toBeGreaterThan(shown.revision)
    expect(t.overview.value.down).toBe(5 * MIB2)
  })
})

describe('status card poll in the page', () => {
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
  })

  it('polls every second from start, saves on pagehide and on the way out, and stops with its scope', async () => {
    vi.useFakeTimers()
    const page = Object.assign(new EventTarget(), { hidden: false })
    vi.stubGlobal('window', new EventTarget())
    vi.stubGlobal('document', page)
    const answers = Array.from({ length: 10 }, (_, n) => [1e6 + n * MIB2, 1e6])
    const scope = effectScope()
    const { t, saved } = scope.run(() => setup(answers, () => page.hidden))!
    scope.run(() => t.start())
    await vi.advanceTimersByTimeAsync(2 * POLL_INTERVAL_MS)
    expect(t.downloadText.value).toBe('512.0 KB/s')
    window.dispatchEvent(new Event('pagehide'))
    expect(saved).toHaveLength(1)

    page.hidden = true
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS)
    const drawn = t.series.value
    page.hidden = false
    document.dispatchEvent(new Event('visibilitychange'))
    expect(t.series.value).not.toBe(drawn)

    scope.stop()
    expect(saved).toHaveLength(2)
    window.dispatchEvent(new Event('pagehide'))
    expect(saved).toHaveLength(2)
    expect(vi.getTimerCount()).toBe(0)
  })
})

describe('status card with the totals the host pushes', () => {
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
  })

  // Bytes as the host counts them at a time (ms): 1.25 MiB down and 1000 B up a second.
  const totalsAt = (ms: number): NetworkStats => [1e6 + ms * 1310.72, 1e6 + ms]
  // The host reads the totals for a poll 150 ms after it was sent and answers 50 ms later.
  function pushedSetup() {
    vi.useFakeTimers({ now: 0 })
    vi.stubGlobal('window', new EventTarget())
    vi.stubGlobal('document', Object.assign(new EventTarget(), { hidden: false }))
    let take: (totals: unknown) => void = () => {}
    const asked: number[] = []
    const scope = effectScope()
    const t = scope.run(() =>
      useTraffic({
        getNetworkStats: () => {
          asked.push(Date.now())
          return new Promise((resolve) => setTimeout(() => resolve(totalsAt(asked.at(-1)! + 150)), 200))
        },
        listenForTotals: (f) => void (take = f),
        load: () => ({}),
        save: () => {},
        now: () => new Date(2025, 2, 1, 12),
        clock: () => Date.now(),
      }),
    )!
    scope.run(() => t.start())
    return { t, asked, push: (totals: unknown) => take(totals), scope }
  }

  it('takes the latest pushed totals each second, one sparkline point a second, and asks nothing while they come', async () => {
    const { t, asked, push, scope } = pushedSetup()
    await vi.advanceTimersByTimeAsync(300) // the first answer came
    const feed = setInterval(() => push(totalsAt(Date.now())), 800) // 1100, 1900 … 9900 ms
    push(totalsAt(300))
    await vi.advanceTimersByTimeAsync(9750)
    clearInterval(feed)
    expect(asked).toEqual([0])
    // one point a second from the second tick on (the first push came too soon after the poll's
    // answer to divide by), each the speed over the time between the pushes it took
    expect(t.series.value.filter((v) => v > 0)).toHaveLength(9)
    expect(t.series.value.slice(-8)).toEqual(Array(8).fill(1.25))
    expect(t.downloadText.value).toBe('1.3 MB/s')
    // every byte counted once, up to the last totals taken (9900 ms), from the poll's (150 ms)
    expect(t.overview.value.down).toBeCloseTo(9750 * 1310.72, 3)
    expect(t.overview.value.up).toBe(9750)
    scope.stop()
  })

  it('asks the host while no totals come, drops an answer overtaken by a push, and asks again after a silence', async () => {
    const { t, asked, push, scope } = pushedSetup()
    await vi.advanceTimersByTimeAsync(1100)
    push(totalsAt(1100)) // while the poll sent at 1000 ms is on its way: its later totals are dropped
    await vi.advanceTimersByTimeAsync(1400)
    // events without totals, or nonsense, are no sign of a feed
    for (const x of [undefined, null, 'x', [-1, 2], [Infinity, 0], [1]]) push(x)
    await vi.advanceTimersByTimeAsync(1000)
    expect(asked).toEqual([0, 1000])
    await vi.advanceTimersByTimeAsync(700)
    // 2.9 s without totals: the 4 s tick asks
    expect(asked).toEqual([0, 1000, 4000])
    // nothing counted twice: exactly the bytes from the first answer (150 ms) to the last (4150 ms)
    expect(t.overview.value.down).toBeCloseTo(4000 * 1310.72, 3)
    expect(t.overview.value.up).toBe(4000)
    scope.stop()
    await vi.advanceTimersByTimeAsync(5000)
    expect(asked).toHaveLength(3)
  })
})
