import { readonly, ref, watch } from 'vue'
import { commands } from '../host'
import { useHostEvent } from '../shared/listeners'
import { tryOnScopeDispose } from '../shared/scope'
import { HOST_EVENTS } from '../store/events'
import { IDLE_SPECTRUM, nextBars } from './spectrumBars'

/**
 * The spectrum bars. While `shown` holds (music plays in the music view) the host sends them as
 * they move; the page tells it when they show and when they stop, and then puts them at rest
 * itself. An idle island neither asks nor hears anything.
 */
export function useSpectrum(shown: () => boolean) {
  const bars = ref<readonly number[]>(IDLE_SPECTRUM)
  let toldShown = false
  const tell = (on: boolean) => {
    toldShown = on
    // A host that cannot be told leaves the bars where they are.
    commands.setSpectrumShown(on).catch(() => {})
  }
  tryOnScopeDispose(() => {
    if (toldShown) tell(false)
  })

  function onLevels(levels: unknown) {
    // Levels sent before the host heard the bars hide must not lift the resting bars.
    if (!shown() || !Array.isArray(levels)) return
    const next = nextBars(bars.value, levels)
    if (next) bars.value = next
  }

  return {
    bars: readonly(bars),
    /** The listener and the watcher belong to the scope that is current here, and end with it. */
    start() {
      useHostEvent(HOST_EVENTS.audioSpectrum, onLevels)
      // Told at once, shown or not: a page loaded again must stop the sends its last one asked for.
      watch(
        shown,
        (on) => {
          tell(on)
          if (!on) bars.value = IDLE_SPECTRUM
        },
        { immediate: true },
      )
    },
  }
}
