// The mouse on the capsule: a press and move drags the window, a click expands the music view,
// leaving the capsule collapses it.
import { shell } from '../host'
import { movedBeyondThreshold, type Point } from './gesture'
import { capsuleBusy, type IslandState } from './state'
import type { Expansion } from './useExpansion'

const onMediaButton = (e: Event) => !!(e.target as Element | null)?.closest?.('.ctl-btn')

/** What a press and move reads: the covers, the placement flags and the resize drag lock. */
export type GestureInputs = Readonly<
  Pick<IslandState, 'expanded' | 'expanding' | 'notificationShowing' | 'toastShowing' | 'pinned' | 'locked'> & {
    dragLock: boolean
  }
>

/** `onDrag` hears that a drag starts: the island is no longer where it docked. */
export function useGestures(s: GestureInputs, expansion: Expansion, onDrag: () => void = () => {}) {
  let armed = false
  let pressPoint: Point | null = null

  function onPress(e: MouseEvent) {
    if (e.button !== 0 || onMediaButton(e)) return
    armed = true
    pressPoint = { x: e.clientX, y: e.clientY }
  }

  function onMove(e: MouseEvent) {
    if (!armed || s.dragLock || !pressPoint) return
    if (capsuleBusy(s)) {
      armed = false
      return
    }
    if (!s.pinned && !s.locked && movedBeyondThreshold(pressPoint, { x: e.clientX, y: e.clientY })) {
      armed = false
      onDrag()
      shell.startDrag().catch((err) => console.error('拖拽失败:', err))
    }
  }

  function onRelease() {
    armed = false
  }

  function onMusicClick(e: MouseEvent) {
    if (onMediaButton(e) || s.expanding || s.expanded) return
    if (pressPoint && movedBeyondThreshold(pressPoint, { x: e.clientX, y: e.clientY })) return
    expansion.expand()
  }

  return {
    onPress,
    onMove,
    onRelease,
    onMusicClick,
    onEnter: () => expansion.keepOpen(),
    onLeave: () => void expansion.collapse(),
  }
}
