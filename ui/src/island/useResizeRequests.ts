// Asks the host to animate the island window to a new size, from the size it has now.
import { readonly, ref } from 'vue'
import { commands, shell } from '../host'
import { tryOnScopeDispose } from '../shared/scope'
import type { TimerSet } from '../shared/timers'
import { SIZES, type LogicalSize } from './views'

/** How long each request keeps a system drag from starting: the host's animation takes 0.4 s. */
export const DRAG_LOCK_MS = 500

/**
 * Owns the window's size as the host last reported it and the drag lock that each request holds;
 * reads only whether the island is pinned.
 */
export function useResizeRequests(pinned: () => boolean, timers: TimerSet) {
  const currentSize = ref<LogicalSize>({ ...SIZES.small })
  const dragLock = ref(false)
  let cancelDragLockTimer = () => {}
  // A request still reading the size when the island is dropped does not animate the window.
  let live = true
  tryOnScopeDispose(() => (live = false))

  /** The current size changes only when the host reports the size it reached ("island-resize"). */
  async function requestSize(target: LogicalSize) {
    dragLock.value = true
    cancelDragLockTimer()
    cancelDragLockTimer = timers.after(DRAG_LOCK_MS, () => (dragLock.value = false))
    try {
      const inner = await shell.innerSize()
      if (!live) return
      const ratio = window.devicePixelRatio || 1
      await commands.startIslandAnimation({
        startWidth: inner.width / ratio,
        startHeight: inner.height / ratio,
        targetWidth: target.width,
        targetHeight: target.height,
        isPinned: pinned(),
      })
    } catch (e) {
      console.error('调用原生动画失败:', e)
      cancelDragLockTimer()
      dragLock.value = false
    }
  }

  /** "island-resize": the size the host's animation reached, in logical pixels. */
  function onResized(p: unknown) {
    if (Array.isArray(p) && typeof p[0] === 'number' && typeof p[1] === 'number') {
      currentSize.value = { width: p[0], height: p[1] }
    }
  }

  /** Before the first docking, the window is taken to have the size the views ask for. */
  const assumeSize = (size: LogicalSize) => (currentSize.value = { ...size })

  return { requestSize, currentSize: readonly(currentSize), dragLock: readonly(dragLock), onResized, assumeSize }
}

export type RequestSize = ReturnType<typeof useResizeRequests>['requestSize']
