// Whether the island is showing: asked up to six times, 200 ms apart, until it answers true.
import { PROBE_ATTEMPTS, PROBE_GAP_MS } from './constants'

export async function probeIslandVisible(
  isVisible: () => Promise<boolean>,
  wait: (ms: number) => Promise<void>,
): Promise<boolean> {
  for (let i = 0; i < PROBE_ATTEMPTS; i++) {
    try {
      if ((await isVisible()) === true) return true
    } catch {
      // the island window may not be ready yet: ask again
    }
    if (i < PROBE_ATTEMPTS - 1) await wait(PROBE_GAP_MS)
  }
  return false
}
