// The two 5 s cycles of the capsule: rotation through speed, music and hardware, and the
// alternation between the two items of the speed or hardware view.
import type { IslandState, IslandViews } from './state'
import type { TimerSet } from '../shared/timers'

export const ROTATION_MS = 5000
export const ALTERNATION_MS = 5000

export function useRotation(s: IslandState, v: IslandViews, timers: TimerSet) {
  let stopRotation = () => {}

  /** Turning it on (again) restarts the timer and keeps the index; turning it off goes back to 0. */
  function setRotation(on: boolean) {
    s.rotationOn = on
    stopRotation()
    if (on) {
      stopRotation = timers.every(ROTATION_MS, () => (s.rotationIndex = (s.rotationIndex + 1) % 3))
    } else {
      stopRotation = () => {}
      s.rotationIndex = 0
    }
  }

  /** A view that is not showing keeps its choice. */
  function alternate() {
    if (v.activeView.value === 'speed') s.showUpload = !s.showUpload
    if (v.activeView.value === 'hardware') s.showCpu = !s.showCpu
  }

  return {
    setRotation,
    startAlternation: () => timers.every(ALTERNATION_MS, alternate),
  }
}
