// System messages on the capsule: one at a time through the message queue, each widening the
// window while it shows; a waiting message starts once a notification gives the capsule back.
import { tryOnScopeDispose } from '../shared/scope'
import { MessageQueue, type ToastType } from './messageQueue'
import type { Said } from './phrase'
import type { IslandState, IslandViews } from './state'
import type { RequestSize } from './useResizeRequests'
import { SIZES } from './views'

export function useToasts(s: IslandState, v: IslandViews, requestSize: RequestSize) {
  const queue = new MessageQueue({
    canStart: () => !s.notificationShowing,
    show(entry) {
      s.toast = { text: entry.text, type: entry.type }
      s.toastShowing = true
      void requestSize(SIZES.wide)
    },
    hide() {
      s.toastShowing = false
      if (!s.notificationShowing && !s.expanded && !s.expanding) void requestSize(v.baseSize())
    },
  })
  tryOnScopeDispose(() => queue.dispose())

  return {
    queue,
    say: (text: Said, type: ToastType = 'app') => queue.push(text, type),
    next: () => queue.tryStart(),
  }
}
