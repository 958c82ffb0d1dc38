// The status card's readings: speeds since the last reading, the sparkline series and the day
// statistics. Once a second from start() until the calling scope ends, the card takes the latest
// totals the host pushed (the island's feed, which reaches every page); only while none come does
// it ask the host itself. The statistics are saved when the scope ends.
import { computed, ref, shallowRef } from 'vue'
import { ratePerSecond, speedText } from '../shared/format'
import { useEventListener } from '../shared/listeners'
import { tryOnScopeDispose } from '../shared/scope'
import { useTimers } from '../shared/timers'
import type { NetworkStats } from '../host'
import type { TrafficStats } from '../store/settings'
import { FEED_SILENCE_MS, LOG, POLL_INTERVAL_MS, SPARKLINE_POINTS } from './constants'
import { totals } from './traffic'
import { TrafficMeter } from './trafficMeter'

const MIB = 1024 * 1024

export interface TrafficDeps {
  getNetworkStats(): Promise<NetworkStats>
  /**
   * Hands each pushed pair of totals (anything, checked here) to `take`, from start() until the
   * calling scope ends.
   */
  listenForTotals?(take: (totals: unknown) => void): void
  load(): TrafficStats
  save(stats: TrafficStats): void
  now(): Date
  /** The page's monotonic clock in milliseconds (performance.now()): what the speeds divide by. */
  clock?(): number
  /** The page is hidden (the panel spends the day in the tray): counting goes on, drawing waits. */
  hidden?(): boolean
}

const isTotals = (a: unknown): a is NetworkStats =>
  Array.isArray(a) && a.length >= 2 && a.slice(0, 2).every((v) => typeof v === 'number' && Number.isFinite(v) && v >= 0)

export function useTraffic(deps: TrafficDeps) {
  const meter = new TrafficMeter(deps.load(), deps.save)
  const timers = useTimers()
  const save = () => meter.flush()
  tryOnScopeDispose(save)
  const uploadText = ref('0 B/s')
  const downloadText = ref('0 B/s')
  const series = shallowRef<number[]>(Array(SPARKLINE_POINTS).fill(0))
  const revision = ref(0)
  let inFlight = false
  const hidden = deps.hidden ?? (() => false)
  const clock = deps.clock ?? (() => performance.now())
  // The steps not yet shown as a speed and the reading they start from: the speed is what they
  // add up to over the time that really passed, however late the timer fired.
  const pending = { down: 0, up: 0, since: 0 }
  // What the card shows, kept up to date while hidden and handed to the page once it shows.
  let latest: { down: string; up: string; series: number[]; changed: boolean } = {
    down: downloadText.value,
    up: uploadText.value,
    series: series.value,
    changed: false,
  }

  function publish() {
    downloadText.value = latest.down
    uploadText.value = latest.up
    if (series.value !== latest.series) series.value = latest.series
    if (latest.changed) revision.value++
    latest.changed = false
  }

  const overview = computed(() => {
    void revision.value
    return totals(meter.stats, deps.now())
  })

  function record(totals: NetworkStats, at: number) {
    const sample = meter.record(totals[0], totals[1], deps.now())
    if (!sample) {
      pending.since = at
      return
    }
    pending.down += sample.down
    pending.up += sample.up
    const changed = latest.changed || sample.down > 0 || sample.up > 0
    const down = ratePerSecond(pending.down, at - pending.since)
    const up = ratePerSecond(pending.up, at - pending.since)
    if (down === null || up === null) latest.changed = changed
    else {
      latest = {
        down: speedText(down),
        up: speedText(up),
        series: [...latest.series, down / MIB].slice(-SPARKLINE_POINTS),
        changed,
      }
      Object.assign(pending, { down: 0, up: 0, since: at })
    }
    if (!hidden()) publish()
  }

  // The latest totals the host pushed, with the time they came, until a tick takes them.
  let pushed: { totals: NetworkStats; at: number } | null = null
  let lastPushAt = -Infinity
  let pushes = 0

  function takePushed(totals: unknown) {
    // Most events carry totals; the others (a track, a notification) carry none.
    if (!isTotals(totals)) return
    lastPushAt = clock()
    pushed = { totals: [totals[0], totals[1]], at: lastPushAt }
    pushes++
  }

  async function poll(): Promise<void> {
    // An answer overtaken by a newer one would count the same bytes twice: one poll at a time.
    if (inFlight) return
    inFlight = true
    const pushesBefore = pushes
    try {
      const answer: unknown = await deps.getNetworkStats()
      if (!isTotals(answer)) throw new Error(`unexpected answer ${JSON.stringify(answer)}`)
      // Totals pushed meanwhile may have been read after this answer: the next tick takes those.
      if (pushes === pushesBefore) record(answer, clock())
    } catch (e) {
      console.error(LOG.pollFailed, e)
    } finally {
      inFlight = false
    }
  }

  /** One second: the totals pushed since the last one; the host is asked only while none come. */
  function tick() {
    if (pushed) {
      const { totals, at } = pushed
      pushed = null
      record(totals, at)
    } else if (!(clock() - lastPushAt < FEED_SILENCE_MS)) void poll()
    // else the pushes come but one is late: the next second counts it with the time it took.
  }

  return {
    uploadText,
    downloadText,
    series,
    overview,
    /** Bumped by every sample that changed the statistics. */
    revision,
    stats: () => meter.stats,
    save,
    poll,
    tick,
    /** The page shows again: what was counted while hidden is drawn. */
    shown: () => publish(),
    /**
     * Takes the totals now and every second; saves when the page is hidden away, draws what was
     * counted while hidden once it shows again.
     */
    start() {
      deps.listenForTotals?.(takePushed)
      tick()
      timers.every(POLL_INTERVAL_MS, tick)
      useEventListener(window, 'pagehide', save)
      useEventListener(document, 'visibilitychange', () => {
        if (!hidden()) publish()
      })
    },
  }
}

export type Traffic = ReturnType<typeof useTraffic>
