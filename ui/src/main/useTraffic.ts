// The status card's poll: speeds of the last second, the sparkline series and the day statistics.
import { computed, ref, shallowRef } from 'vue'
import { speedText } from '../island/format'
import type { NetworkStats } from '../host'
import type { TrafficStats } from '../store/settings'
import { LOG, SPARKLINE_POINTS } from './constants'
import { totals } from './traffic'
import { TrafficMeter } from './trafficMeter'

const MIB = 1024 * 1024

export interface TrafficDeps {
  getNetworkStats(): Promise<NetworkStats>
  load(): TrafficStats
  save(stats: TrafficStats): void
  now(): Date
}

const isTotals = (a: unknown): a is NetworkStats =>
  Array.isArray(a) && a.length >= 2 && a.slice(0, 2).every((v) => typeof v === 'number' && Number.isFinite(v) && v >= 0)

export function useTraffic(deps: TrafficDeps) {
  const meter = new TrafficMeter(deps.load(), deps.save)
  const uploadText = ref('0 B/s')
  const downloadText = ref('0 B/s')
  const series = shallowRef<number[]>(Array(SPARKLINE_POINTS).fill(0))
  const revision = ref(0)
  let inFlight = false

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
      const sample = meter.record(answer[0], answer[1], deps.now())
      if (sample) {
        downloadText.value = speedText(sample.down)
        uploadText.value = speedText(sample.up)
        series.value = [...series.value, sample.down / MIB].slice(-SPARKLINE_POINTS)
        if (sample.down > 0 || sample.up > 0) revision.value++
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
    save: () => meter.flush(),
    poll,
  }
}

export type Traffic = ReturnType<typeof useTraffic>
