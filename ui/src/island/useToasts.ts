// System messages on the capsule: one at a time through the message queue, each widening the
// window while it shows; a waiting message starts once a notification gives the capsule back.
import { reactive, readonly } from 'vue'
import { tryOnScopeDispose } from '../shared/scope'
import { MessageQueue, type ToastType } from './messageQueue'
import type { Said } from './phrase'
import type { RequestSize } from './useResizeRequests'
import { type LogicalSize, SIZES } from './views'

export interface ToastInputs {
  notificationShowing: () => boolean
  /** The music view is opening or open: it keeps its own size when a message ends. */
  expansionOpen: () => boolean
  /** The size of the view a message gives the capsule back to. */
  baseSize: () => LogicalSize
}

/** Owns the message showing; reads what else covers the capsule. */
export function useToasts(inputs: ToastInputs, requestSize: RequestSize) {
  const s = reactive({ showing: false, message: { text: '' as Said, type: 'app' as ToastType } })
  const queue = new MessageQueue({
    canStart: () => !inputs.notificationShowing(),
    show(entry) {
      s.message = { text: entry.text, type: entry.type }
      s.showing = true
      void requestSize(SIZES.wide)
    },
    hide() {
      s.showing = false
      if (!inputs.notificationShowing() && !inputs.expansionOpen()) void requestSize(inputs.baseSize())
    },
  })
  tryOnScopeDispose(() => queue.dispose())

  return {
    state: readonly(s),
    say: (text: Said, type: ToastType = 'app') => queue.push(text, type),
    next: () => queue.tryStart(),
  }
}
