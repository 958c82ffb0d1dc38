// Expanding the music view in two steps and collapsing it, with a lock that keeps a collapse from
// cutting into the expand sequence.
import { watch } from 'vue'
import type { IslandState, IslandViews } from './state'
import type { TimerSet } from '../shared/timers'
import type { RequestSize } from './useResizeRequests'
import { SIZES, type LogicalSize } from './views'

/** The first, slightly larger step before the view opens fully. */
export const EXPAND_STEP_MS = 120
/** After the full size is asked for, a collapse waits this long (520 ms after the click in all). */
export const EXPANSION_LOCK_MS = 400

export function useExpansion(s: IslandState, v: IslandViews, requestSize: RequestSize, timers: TimerSet) {
  let expansionLock = false
  let collapsePending = false
  let cancelExpandStep = () => {}

  /** The size the island rests at when nothing is expanding: the notification size or the base size. */
  const restingSize = (): LogicalSize => (s.notificationShowing && !s.pinned ? SIZES.notification : v.baseSize())

  function expand() {
    s.expanding = true
    collapsePending = false
    expansionLock = true
    void requestSize(SIZES.expanding)
    cancelExpandStep = timers.after(EXPAND_STEP_MS, () => {
      s.expanded = true
      s.expanding = false
      // If the view was covered meanwhile, its collapse is pending: do not grow under the cover.
      void requestSize(v.activeView.value === 'music' ? SIZES.expanded : restingSize())
      timers.after(EXPANSION_LOCK_MS, () => {
        expansionLock = false
        if (collapsePending) {
          collapsePending = false
          collapse()
        }
      })
    })
  }

  /** Returns whether the collapse request was taken (done or left pending). */
  function collapse(): boolean {
    if (!s.expanding && !s.expanded) return false
    if (expansionLock) {
      collapsePending = true
      return true
    }
    s.expanded = false
    s.expanding = false
    collapsePending = false
    cancelExpandStep()
    void requestSize(restingSize())
    return true
  }

  /** The pointer came back: a collapse asked for during the lock no longer holds. */
  function keepOpen() {
    collapsePending = false
  }

  // Synchronous: a collapse must request its size before a notification asks for its own.
  watch(
    () => v.activeView.value === 'music',
    (shown, wasShown) => {
      if (wasShown && !shown) collapse()
    },
    { flush: 'sync' },
  )

  return { expand, collapse, keepOpen }
}

export type Expansion = ReturnType<typeof useExpansion>
