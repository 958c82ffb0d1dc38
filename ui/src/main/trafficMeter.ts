// One poll of the byte totals: the speeds of the last second, and the day statistics they feed.
import type { TrafficStats } from '../store/settings'
import { SAVE_EVERY_SAMPLES } from './constants'
import { addToDay, dayKey } from './traffic'

export interface Sample {
  down: number
  up: number
}

/**
 * A total that went down since the last poll (an adapter went away, a counter was reset) gives
 * that direction 0 for this second: it is shown as 0 and adds nothing, so a day's figures only
 * ever grow. The new total becomes the reference for the next poll.
 */
export const difference = (previous: number, current: number) => Math.max(0, current - previous)

export class TrafficMeter {
  private prevReceived = 0
  private prevSent = 0
  unsaved = 0

  constructor(
    public stats: TrafficStats,
    private readonly save: (stats: TrafficStats) => void,
  ) {}

  /** Takes one pair of totals; answers the second's sample, or null on the first poll. */
  record(received: number, sent: number, now: Date): Sample | null {
    let sample: Sample | null = null
    if (this.prevReceived !== 0) {
      sample = { down: difference(this.prevReceived, received), up: difference(this.prevSent, sent) }
      if (sample.down > 0 || sample.up > 0) {
        addToDay(this.stats, dayKey(now), sample.down, sample.up)
        if (++this.unsaved >= SAVE_EVERY_SAMPLES) this.flush()
      }
    }
    this.prevReceived = received
    this.prevSent = sent
    return sample
  }

  /** Writes the whole statistics object and starts a new count. */
  flush(): void {
    this.unsaved = 0
    this.save(this.stats)
  }
}
