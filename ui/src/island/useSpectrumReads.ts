import { watch } from 'vue'
import type { IslandState, IslandViews } from './state'
import type { TimerSet } from './timers'

/** The shortest time between two reads of the spectrum: the bars move at most 20 times a second. */
export const SPECTRUM_POLL_MS = 50

/**
 * Reads the spectrum only while music plays in the music view, so an idle island wakes no one;
 * one last read when it stops lets the bars go back to rest. Each read waits at the host until a
 * bar moves (or a second passes), and the next starts once it is answered, at most one every
 * SPECTRUM_POLL_MS.
 */
export function useSpectrumReads(
  s: IslandState,
  v: IslandViews,
  timers: TimerSet,
  read: () => Promise<void> | void,
) {
  let stopWatch = () => {}
  let generation = 0

  async function readWhile(mine: number) {
    while (mine === generation) {
      const began = performance.now()
      await read()
      const rest = SPECTRUM_POLL_MS - (performance.now() - began)
      if (rest > 0 && mine === generation) await timers.wait(rest)
    }
  }

  return {
    start() {
      stopWatch = watch(
        () => s.playing && v.musicActive.value,
        (reading) => {
          const mine = ++generation
          if (reading) void readWhile(mine)
          else void read()
        },
        { immediate: true },
      )
    },
    stop() {
      stopWatch()
      generation++
    },
  }
}
