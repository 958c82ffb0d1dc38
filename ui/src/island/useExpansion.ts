// Expanding the music view in two steps and collapsing it, with a lock that keeps a collapse from
// cutting into the expand sequence.
import { reactive, readonly } from 'vue'
import type { TimerSet } from '../shared/timers'
import type { RequestSize } from './useResizeRequests'
import { SIZES, type LogicalSize } from './views'

/** The first, slightly larger step before the view opens fully. */
export const EXPAND_STEP_MS = 120
/** After the full size is asked for, a collapse waits this long (520 ms after the click in all). */
export const EXPANSION_LOCK_MS = 400

export interface ExpansionInputs {
  /** The music view shows (nothing covers it). */
  musicShown: () => boolean
  notificationShowing: () => boolean
  pinned: () => boolean
  /** The size of the view that shows when nothing expands or covers it. */
  baseSize: () => LogicalSize
}

/** Owns whether the music view is expanding or expanded; reads what shows and the placement. */
export function useExpansion(inputs: ExpansionInputs, requestSize: RequestSize, timers: TimerSet) {
  const s = reactive({ expanding: false, expanded: false })
  let expansionLock = false
  let collapsePending = false
  let cancelExpandStep = () => {}

  /** The size the island rests at when nothing is expanding: the notification size or the base size. */
  const restingSize = (): LogicalSize =>
    inputs.notificationShowing() && !inputs.pinned() ? SIZES.notification : inputs.baseSize()

  function expand() {
    s.expanding = true
    collapsePending = false
    expansionLock = true
    void requestSize(SIZES.expanding)
    cancelExpandStep = timers.after(EXPAND_STEP_MS, () => {
      s.expanded = true
      s.expanding = false
      // If the view was covered meanwhile, its collapse is pending: do not grow under the cover.
      void requestSize(inputs.musicShown() ? SIZES.expanded : restingSize())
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

  return { state: readonly(s), expand, collapse, keepOpen }
}

export type Expansion = ReturnType<typeof useExpansion>
