// How a notification takes the capsule: it grows the window (or wakes a silent island), stays
// 5 s after the newest one, then gives the window back to the base size and the message queue.
import type { IslandState, IslandViews } from './state'
import type { TimerSet } from '../shared/timers'
import type { RequestSize } from './useResizeRequests'
import { SIZES } from './views'

/** Each new notification shows for this long, counted from the newest one. */
export const NOTIFICATION_SHOW_MS = 5000
/** In silent mode the island hides this long after the notification ends. */
export const SILENT_HIDE_MS = 600

export interface NotificationEffects {
  requestSize: RequestSize
  /** Shows the window and turns the visible flag on. */
  show(): void
  /** Turns the visible flag off. */
  hide(): void
  /** Lets a waiting system message start. */
  next(): void
}

/** What the window visibility tells a notification: whether the island is silent or shown. */
export type CapsuleMode = Readonly<{ silent: boolean; visible: boolean }>

export function useNotificationDisplay(
  s: IslandState,
  v: IslandViews,
  timers: TimerSet,
  fx: NotificationEffects,
  capsule: CapsuleMode,
) {
  let cancelTimer = () => {}

  /** A notification begins to show (its texts already filled). */
  function onNotificationStart() {
    s.notificationShowing = true
    if (capsule.silent && !capsule.visible) fx.show()
    // Pinned to the taskbar, the notification shows inside the current size.
    if (!s.pinned) void fx.requestSize(SIZES.notification)
  }

  /** (Re)starts the display time; called for every notification, the first one included. */
  function restartNotificationTimer() {
    cancelTimer()
    cancelTimer = timers.after(NOTIFICATION_SHOW_MS, () => {
      s.notificationShowing = false
      void fx.requestSize(v.baseSize())
      if (capsule.silent) {
        timers.after(SILENT_HIDE_MS, () => {
          if (!s.notificationShowing) fx.hide()
        })
      }
      fx.next()
    })
  }

  return { onNotificationStart, restartNotificationTimer }
}
