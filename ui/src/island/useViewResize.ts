// The window's size when the view changes on its own (a mode switched, the rotation turned, a
// cover came over the music view).
import { watch } from 'vue'
import type { RequestSize } from './useResizeRequests'
import type { LogicalSize, ModeView } from './views'

export interface ViewResizeInputs {
  /** The music view shows (nothing covers it). */
  musicShown: () => boolean
  modeView: () => ModeView
  /** Something covers the capsule or the music view opens: it holds its own size. */
  busy: () => boolean
  baseSize: () => LogicalSize
}

export interface ViewResizeEffects {
  /** Folds the music view, asking for its resting size (or leaves that to the end of its lock). */
  collapse(): void
  requestSize: RequestSize
}

/**
 * One request per change of view, from one watcher: a new mode asks for its base size unless
 * something holds the capsule (read before anything folds); a music view that stops showing folds
 * and its fold asks for the size. The two never both ask: an expansion holds the capsule.
 * Synchronous: the request leaves before whatever changed the view asks for its own size (a
 * notification).
 */
export function useViewResize(inputs: ViewResizeInputs, fx: ViewResizeEffects) {
  watch(
    [inputs.musicShown, inputs.modeView],
    ([shown, mode], [wasShown, wasMode]) => {
      if (mode !== wasMode && !inputs.busy()) void fx.requestSize(inputs.baseSize())
      if (wasShown && !shown) fx.collapse()
    },
    { flush: 'sync' },
  )
}
