// The header's island switch: whether the island shows, as probed at start and as the island
// reports it, and the switch that asks it to show or hide.
import { readonly, ref } from 'vue'
import { commands } from '../host'
import { useHostEvent } from '../shared/listeners'
import { useTimers } from '../shared/timers'
import { EVENTS, boolMember, sendPageEvent } from '../store/events'
import { probeIslandVisible } from './islandProbe'

export function useIslandSwitch() {
  const visible = ref(false)
  const timers = useTimers()

  return {
    visible: readonly(visible),
    toggle() {
      const show = !visible.value
      void sendPageEvent(EVENTS.islandVisibility, { show })
      visible.value = show
    },
    /** Follows the island's reports until the calling scope ends, and probes it once. */
    async start() {
      useHostEvent(EVENTS.islandStatusSync, (payload) => {
        const shown = boolMember(payload, 'visible')
        if (shown !== undefined) visible.value = shown
      })
      visible.value = await probeIslandVisible(commands.isWidgetVisible, (ms) => timers.wait(ms))
    },
  }
}
