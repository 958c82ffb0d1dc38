// Who shows and hides the island: start-up, the main panel's switch, silent message mode and the
// menu. Showing shows the window first; hiding hides it after the shrink-out.
import { reactive, readonly, toRefs } from 'vue'
import { shell } from '../host'
import { tryOnScopeDispose } from '../shared/scope'
import { boolMember, EVENTS, sendPageEvent } from '../store/events'
import { KEYS, readBool } from '../store/settings'
import type { TimerSet } from '../shared/timers'
import { createVisibility } from './visibility'

/** "control-island-visibility" turns the flag on this long after showing the window. */
export const SHOW_FLAG_DELAY_MS = 40

/**
 * Owns whether the island is shown, how far the capsule is drawn and silent message mode; reads
 * only whether a notification shows.
 */
export function useWindowVisibility(notificationShowing: () => boolean, timers: TimerSet) {
  const mode = reactive({ silent: readBool(KEYS.msgMode) })
  const visibility = createVisibility(() => {
    shell.hideWindow().catch((e) => console.error('隐藏窗口失败:', e))
    void sendPageEvent(EVENTS.islandStatusSync, { visible: false })
  })
  // A running spring-in or shrink-out stops drawing with the scope.
  tryOnScopeDispose(() => visibility.cancel())
  const hide = () => visibility.set(false)

  async function show() {
    try {
      await shell.showWindow()
    } catch (e) {
      console.error('显示窗口失败:', e)
    }
    visibility.set(true)
  }

  /** "control-msg-mode": silent mode hides the island unless a notification is showing. */
  function onMsgMode(payload: unknown) {
    const enabled = boolMember(payload, 'enabled')
    if (enabled === undefined) return
    mode.silent = enabled
    if (enabled) {
      if (!notificationShowing()) hide()
    } else {
      void show()
      void sendPageEvent(EVENTS.islandStatusSync, { visible: true })
    }
  }

  /** "control-island-visibility" from the main panel's switch. */
  async function onVisibility(payload: unknown) {
    const on = boolMember(payload, 'show')
    if (on === undefined) return
    if (!on) return hide()
    try {
      await shell.showWindow()
      await shell.setAlwaysOnTop(true)
    } catch (e) {
      console.error('显示窗口失败:', e)
    }
    timers.after(SHOW_FLAG_DELAY_MS, () => visibility.set(true))
  }

  const state = readonly(reactive({ ...toRefs(visibility.state), ...toRefs(mode) }))
  return { state, show, hide, onMsgMode, onVisibility }
}
