import { reactive } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { islandFixture, withFakeClock } from './testFixture'
import { NOTIFICATION_SHOW_MS, SILENT_HIDE_MS, useNotificationDisplay } from './useNotificationDisplay'
import type { LogicalSize } from './views'

function setup(settings: Record<string, string> = {}) {
  const f = islandFixture(settings)
  const log: string[] = []
  const at = (what: string) => log.push(`${what} @${Date.now()}`)
  const capsule = reactive({ silent: settings.twl_msg_mode === 'true', visible: false })
  const n = useNotificationDisplay(f.s, f.v, f.timers, {
    requestSize: async (t: LogicalSize) => void at(`${t.width}x${t.height}`),
    show: () => {
      capsule.visible = true
      at('show')
    },
    hide: () => {
      capsule.visible = false
      at('hide')
    },
    next: () => at('next'),
  }, capsule)
  /** What a notification poll does with a new notification. */
  const arrive = () => {
    if (!f.s.notificationShowing) n.onNotificationStart()
    n.restartNotificationTimer()
  }
  return { ...f, capsule, log, arrive }
}

describe('notification display', () => {
  withFakeClock()

  it('grows the window and shows 5 s from the newest notification, then gives the base size back', () => {
    const { s, log, arrive } = setup()
    arrive()
    expect(s.notificationShowing).toBe(true)
    vi.advanceTimersByTime(2500)
    arrive()
    vi.advanceTimersByTime(NOTIFICATION_SHOW_MS - 1)
    expect(s.notificationShowing).toBe(true)
    vi.advanceTimersByTime(1)
    expect(s.notificationShowing).toBe(false)
    expect(log).toEqual(['360x65 @0', '150x34 @7500', 'next @7500'])
  })

  it('pinned to the taskbar it keeps the window size', () => {
    const { log, arrive } = setup({ twl_pin_taskbar: 'true' })
    arrive()
    vi.advanceTimersByTime(NOTIFICATION_SHOW_MS)
    expect(log).toEqual(['150x34 @5000', 'next @5000'])
  })

  it('wakes a silent island and hides it 600 ms after the end, unless another one came', () => {
    const { capsule, log, arrive } = setup({ twl_msg_mode: 'true' })
    arrive()
    vi.advanceTimersByTime(NOTIFICATION_SHOW_MS + SILENT_HIDE_MS - 100)
    arrive() // 100 ms before the hide: the island stays
    vi.advanceTimersByTime(100)
    expect(capsule.visible).toBe(true)
    vi.advanceTimersByTime(NOTIFICATION_SHOW_MS + SILENT_HIDE_MS)
    expect(log).toEqual([
      'show @0',
      '360x65 @0',
      '150x34 @5000',
      'next @5000',
      '360x65 @5500',
      '150x34 @10500',
      'next @10500',
      'hide @11100',
    ])
  })
})
