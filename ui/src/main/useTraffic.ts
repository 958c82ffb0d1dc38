// The status card's poll: speeds since the last reading, the sparkline series and the day statistics.
// Polling runs from start() until the calling scope ends, and the statistics are saved then.
import { computed, ref, shallowRef } from 'vue'
import { ratePerSecond, speedText } from '../shared/format'
import { useEventListener } from '../shared/listeners'
import { tryOnScopeDispose } from '../shared/scope'
import { useTimers } from '../shared/timers'
import type { NetworkStats } from '../host'
import type { TrafficStats } from '../store/settings'
import { LOG, POLL_INTERVAL_MS, SPARKLINE_POINTS } from './constants'
import { totals } from './traffic'
import { TrafficMeter } from './trafficMeter'

const MIB = 1024 * 1024

export interface TrafficDeps {
  getNetworkStats(): Promise<NetworkStats>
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

  async function poll(): Promise<void> {
    // An answer overtaken by a newer one would count the same bytes twice: one poll at a time.
    if (inFlight) return
    inFlight = true
    try {
      const answer: unknown = await deps.getNetworkStats()
      if (!isTotals(answer)) throw new Error(`unexpected answer ${JSON.stringify(answer)}`)
      const at = clock()
      const sample = meter.record(answer[0], answer[1], deps.now())
      if (!sample) pending.since = at
      else {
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
    } catch (e) {
      console.error(LOG.pollFailed, e)
    } finally {
      inFlight = false
    }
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
    /** The page shows again: what was counted while hidden is drawn. */
    shown: () => publish(),
    /**
     * Polls now and every second; saves when the page is hidden away, draws what was counted
     * while hidden once it shows again.
     */
    start() {
      void poll()
      timers.every(POLL_INTERVAL_MS, () => void poll())
      useEventListener(window, 'pagehide', save)
      useEventListener(document, 'visibilitychange', () => {
        if (!hidden()) publish()
      })
    },
  }
}

export type Traffic = ReturnType<typeof useTraffic>
