import { watch } from 'vue'
import { tryOnScopeDispose } from '../shared/scope'
import type { IslandViews } from './state'
import type { TimerSet } from '../shared/timers'

/** The spectrum poll, which runs only while music plays in the music view. */
export const SPECTRUM_POLL_MS = 50

/**
 * Reads the spectrum every SPECTRUM_POLL_MS only while music plays in the music view, so an idle
 * island wakes no one; one last read when it stops lets the bars go back to rest.
 */
export function useSpectrumReads(
  s: Readonly<{ playing: boolean }>,
  v: Pick<IslandViews, 'musicActive'>,
  timers: TimerSet,
  read: () => void,
) {
  let stopReads = () => {}
  tryOnScopeDispose(() => stopReads())
  return {
    /** The watcher belongs to the scope that is current here, and ends with it. */
    start() {
      watch(
        () => s.playing && v.musicActive.value,
        (reading) => {
          stopReads()
          stopReads = reading ? timers.every(SPECTRUM_POLL_MS, read) : () => {}
          if (!reading) read()
        },
        { immediate: true },
      )
    },
  }
}
