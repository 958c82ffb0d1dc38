// How a notification takes the capsule: it grows the window (or wakes a silent island), stays
// 5 s after the newest one, then gives the window back to the base size and the message queue.
import { reactive, readonly } from 'vue'
import type { TimerSet } from '../shared/timers'
import type { NotificationFields } from './notificationView'
import type { RequestSize } from './useResizeRequests'
import { type LogicalSize, SIZES } from './views'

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

export interface NotificationInputs {
  /** Whether the island is silent or shown. */
  capsule: CapsuleMode
  pinned: () => boolean
  /** The size of the view the notification gives the capsule back to. */
  baseSize: () => LogicalSize
}

/** Owns whether a notification shows and its texts; reads the capsule's mode and the placement. */
export function useNotificationDisplay(inputs: NotificationInputs, timers: TimerSet, fx: NotificationEffects) {
  const { capsule } = inputs
  const s = reactive({
    showing: false,
    fields: { title: '', appName: '', body: '' } as NotificationFields,
  })
  let cancelTimer = () => {}

  /** A new notification: shown at once, or in place of the one showing, for the full time again. */
  function notify(fields: NotificationFields) {
    s.fields = fields
    if (!s.showing) start()
    restartTimer()
  }

  function start() {
    s.showing = true
    if (capsule.silent && !capsule.visible) fx.show()
    // Pinned to the taskbar, the notification shows inside the current size.
    if (!inputs.pinned()) void fx.requestSize(SIZES.notification)
  }

  /** (Re)starts the display time; for every notification, the first one included. */
  function restartTimer() {
    cancelTimer()
    cancelTimer = timers.after(NOTIFICATION_SHOW_MS, () => {
      s.showing = false
      void fx.requestSize(inputs.baseSize())
      if (capsule.silent) {
        timers.after(SILENT_HIDE_MS, () => {
          if (!s.showing) fx.hide()
        })
      }
      fx.next()
    })
  }

  return { state: readonly(s), notify }
}
