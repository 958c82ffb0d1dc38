// The two 5 s cycles of the capsule: rotation through speed, music and hardware, and the
// alternation between the two items of the speed or hardware view.
import { reactive, readonly } from 'vue'
import type { TimerSet } from '../shared/timers'
import { boolMember } from '../store/events'
import { KEYS, readBool } from '../store/settings'
import type { ActiveView } from './views'

export const ROTATION_MS = 5000
export const ALTERNATION_MS = 5000

/** Owns both cycles' state; reads only which view shows, when it alternates. */
export function useRotation(activeView: () => ActiveView, timers: TimerSet) {
  const s = reactive({
    rotationOn: readBool(KEYS.rotationMode),
    rotationIndex: 0,
    showUpload: false,
    showCpu: true,
  })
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
    if (activeView() === 'speed') s.showUpload = !s.showUpload
    if (activeView() === 'hardware') s.showCpu = !s.showCpu
  }

  return {
    state: readonly(s),
    setRotation,
    /** "control-rotation-mode" */
    onRotationMode(p: unknown) {
      const enabled = boolMember(p, 'enabled')
      if (enabled !== undefined) setRotation(enabled)
    },
    startAlternation: () => timers.every(ALTERNATION_MS, alternate),
  }
}

export type RotationState = ReturnType<typeof useRotation>['state']
