// Asks the host to animate the island window to a new size, from the size it has now.
import { commands, shell } from '../host'
import { tryOnScopeDispose } from '../shared/scope'
import type { IslandState } from './state'
import type { TimerSet } from '../shared/timers'
import type { LogicalSize } from './views'

/** How long each request keeps a system drag from starting: the host's animation takes 0.4 s. */
export const DRAG_LOCK_MS = 500

export function useResizeRequests(s: IslandState, timers: TimerSet) {
  let cancelDragLockTimer = () => {}
  // A request still reading the size when the island is dropped does not animate the window.
  let live = true
  tryOnScopeDispose(() => (live = false))

  /** The current size changes only when the host reports the size it reached ("island-resize"). */
  async function requestSize(target: LogicalSize) {
    s.dragLock = true
    cancelDragLockTimer()
    cancelDragLockTimer = timers.after(DRAG_LOCK_MS, () => (s.dragLock = false))
    try {
      const inner = await shell.innerSize()
      if (!live) return
      const ratio = window.devicePixelRatio || 1
      await commands.startIslandAnimation({
        startWidth: inner.width / ratio,
        startHeight: inner.height / ratio,
        targetWidth: target.width,
        targetHeight: target.height,
        isPinned: s.pinned,
      })
    } catch (e) {
      console.error('调用原生动画失败:', e)
      cancelDragLockTimer()
      s.dragLock = false
    }
  }

  return { requestSize }
}

export type RequestSize = ReturnType<typeof useResizeRequests>['requestSize']
