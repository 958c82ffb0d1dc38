// The mouse on the capsule: a press and move drags the window, a click expands the music view,
// leaving the capsule collapses it.
import { shell } from '../host'
import { movedBeyondThreshold, type Point } from './gesture'
import type { Expansion } from './useExpansion'
import type { IslandSettingsState } from './useIslandSettings'

const onMediaButton = (e: Event) => !!(e.target as Element | null)?.closest?.('.ctl-btn')

/** What a press, move or click reads: the placement settings, the covers and the resize drag lock. */
export interface GestureInputs {
  settings: Readonly<Pick<IslandSettingsState, 'pinned' | 'locked'>>
  /** Something covers the capsule or the music view opens. */
  busy: () => boolean
  /** The music view is opening or open. */
  expansionOpen: () => boolean
  /** A resize request holds system drags off. */
  dragLock: () => boolean
}

/** `onDrag` hears that a drag starts: the island is no longer where it docked. */
export function useGestures(
  inputs: GestureInputs,
  expansion: Pick<Expansion, 'expand' | 'collapse' | 'keepOpen'>,
  onDrag: () => void = () => {},
) {
  const s = inputs.settings
  let armed = false
  let pressPoint: Point | null = null

  function onPress(e: MouseEvent) {
    if (e.button !== 0 || onMediaButton(e)) return
    armed = true
    pressPoint = { x: e.clientX, y: e.clientY }
  }

  function onMove(e: MouseEvent) {
    if (!armed || inputs.dragLock() || !pressPoint) return
    if (inputs.busy()) {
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
    if (onMediaButton(e) || inputs.expansionOpen()) return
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
