import { phrase, type Phrase } from './phrase'

export type LatencyState = 'good' | 'warning' | 'error'

/** A failed probe is forgiven this long after high traffic (and after the page starts). */
export const LATENCY_GRACE_MS = 5000

export function latencyFromAnswer(ms: unknown): LatencyState {
  return typeof ms === 'number' && ms < 150 ? 'good' : 'warning'
}

export function latencyFromFailure(highNow: boolean, msSinceHigh: number): LatencyState {
  if (highNow || msSinceHigh < LATENCY_GRACE_MS) return 'warning'
  return 'error'
}

/** The system message a change of state queues, if any. */
export function latencyMessage(from: LatencyState, to: LatencyState): Phrase | null {
  if (from === to) return null
  if (to === 'error') return phrase('toast.offline')
  if (from === 'error' && to === 'good') return phrase('toast.online')
  return null
}
