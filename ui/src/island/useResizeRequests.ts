// Asks the host to animate the island window to a new size, from the size it has now, and keeps
// those animations and the placements of the window (docking) from overlapping.
import { readonly, ref } from 'vue'
import { commands, shell } from '../host'
import { tryOnScopeDispose } from '../shared/scope'
import type { TimerSet } from '../shared/timers'
import { SIZES, type LogicalSize } from './views'

/** How long each request keeps a system drag from starting: the host's animation takes 0.4 s. */
export const DRAG_LOCK_MS = 500
/** The longest a placement waits for the host to report the end of an animation (it takes 0.4 s;
 * no report comes when the host could not start one). */
export const ANIMATION_END_WAIT_MS = 1000

/**
 * Owns the window's size as the host last reported it and the drag lock that each request holds;
 * reads only whether the island is pinned.
 *
 * The host's animation places every frame around where the window was when it started: a move
 * made meanwhile (a docking) is undone by its next frame. So a placement waits until the running
 * animation has ended, and a request made during a placement starts after it, from the new place.
 */
export function useResizeRequests(pinned: () => boolean, timers: TimerSet) {
  const currentSize = ref<LogicalSize>({ ...SIZES.small })
  const dragLock = ref(false)
  let cancelDragLockTimer = () => {}
  // A request still reading the size when the island is dropped does not animate the window.
  let live = true
  tryOnScopeDispose(() => (live = false))

  // Resolved when the host reports the end of the newest animation, or after the longest wait.
  let animation: { ended: Promise<void>; end: () => void } | null = null
  let cancelEndWait = () => {}
  function animationStarts() {
    if (!animation) {
      let end = () => {}
      const ended = new Promise<void>((resolve) => (end = resolve))
      animation = { ended, end }
    }
    cancelEndWait()
    cancelEndWait = timers.after(ANIMATION_END_WAIT_MS, animationEnded)
  }
  function animationEnded() {
    cancelEndWait()
    animation?.end()
    animation = null
  }
  // The placement running or queued last; placements run one after another.
  let placing: Promise<void> = Promise.resolve()
  let placements = 0

  /** Runs `place` once no animation runs; requests made meanwhile start after it. */
  function placeAlone(place: () => Promise<unknown>): Promise<void> {
    placements++
    const run = placing
      .then(async () => {
        while (animation) await animation.ended
        await place()
      })
      .finally(() => placements--)
    placing = run.catch(() => {})
    return run
  }

  /** The current size changes only when the host reports the size it reached ("island-resize"). */
  async function requestSize(target: LogicalSize) {
    dragLock.value = true
    cancelDragLockTimer()
    cancelDragLockTimer = timers.after(DRAG_LOCK_MS, () => (dragLock.value = false))
    if (placements > 0) await placing
    animationStarts()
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
      animationEnded()
    }
  }

  /** "island-resize": the size the host's animation reached, in logical pixels. */
  function onResized(p: unknown) {
    if (Array.isArray(p) && typeof p[0] === 'number' && typeof p[1] === 'number') {
      currentSize.value = { width: p[0], height: p[1] }
      // Only the newest of overlapping animations reports its end.
      animationEnded()
    }
  }

  /** Before the first docking, the window is taken to have the size the views ask for. */
  const assumeSize = (size: LogicalSize) => (currentSize.value = { ...size })

  return {
    requestSize,
    placeAlone,
    currentSize: readonly(currentSize),
    dragLock: readonly(dragLock),
    onResized,
    assumeSize,
  }
}

export type RequestSize = ReturnType<typeof useResizeRequests>['requestSize']
