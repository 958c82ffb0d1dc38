import { reactive } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { TimerSet } from '../shared/timers'
import { withFakeClock } from './testFixture'
import { NOTIFICATION_SHOW_MS, SILENT_HIDE_MS, useNotificationDisplay } from './useNotificationDisplay'
import { type LogicalSize, SIZES } from './views'

function setup({ silent = false, pinned = false } = {}) {
  const log: string[] = []
  const at = (what: string) => log.push(`${what} @${Date.now()}`)
  const capsule = reactive({ silent, visible: false })
  const n = useNotificationDisplay({ capsule, pinned: () => pinned, baseSize: () => SIZES.small }, new TimerSet(), {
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
  })
  let count = 0
  const arrive = () => n.notify({ title: `t${++count}`, appName: 'a', body: 'b' })
  return { s: n.state, capsule, log, arrive }
}

describe('notification display', () => {
  withFakeClock()

  it('grows the window and shows 5 s from the newest notification, then gives the base size back', () => {
    const { s, log, arrive } = setup()
    arrive()
    expect([s.showing, s.fields.title]).toEqual([true, 't1'])
    vi.advanceTimersByTime(2500)
    arrive() // the newer one takes the capsule's place at once
    expect([s.showing, s.fields.title]).toEqual([true, 't2'])
    vi.advanceTimersByTime(NOTIFICATION_SHOW_MS - 1)
    expect(s.showing).toBe(true)
    vi.advanceTimersByTime(1)
    expect(s.showing).toBe(false)
    expect(log).toEqual(['360x65 @0', '150x34 @7500', 'next @7500'])
  })

  it('pinned to the taskbar it keeps the window size', () => {
    const { log, arrive } = setup({ pinned: true })
    arrive()
    vi.advanceTimersByTime(NOTIFICATION_SHOW_MS)
    expect(log).toEqual(['150x34 @5000', 'next @5000'])
  })

  it('wakes a silent island and hides it 600 ms after the end, unless another one came', () => {
    const { capsule, log, arrive } = setup({ silent: true })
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
