import { effectScope, reactive } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { TOAST_GAP_MS, TOAST_SHOW_MS } from './messageQueue'
import { withFakeClock } from './testFixture'
import { useToasts } from './useToasts'
import { type LogicalSize, SIZES } from './views'

function setup() {
  const covers = reactive({ notificationShowing: false, expansionOpen: false })
  const sizes: string[] = []
  const scope = effectScope()
  const requestSize = async (size: LogicalSize) => void sizes.push(`${size.width}x${size.height} @${Date.now()}`)
  const inputs = {
    notificationShowing: () => covers.notificationShowing,
    expansionOpen: () => covers.expansionOpen,
    baseSize: () => SIZES.small,
  }
  const t = scope.run(() => useToasts(inputs, requestSize))!
  return { covers, t, s: t.state, sizes, scope }
}

describe('system messages on the capsule', () => {
  withFakeClock()

  it('a message widens the capsule for its time, then gives back the base size unless a cover holds it', () => {
    const { covers, s, t, sizes } = setup()
    t.say('已锁定', 'lock')
    expect([s.showing, s.message]).toEqual([true, { text: '已锁定', type: 'lock' }])
    vi.advanceTimersByTime(TOAST_SHOW_MS)
    expect(s.showing).toBe(false)
    t.say('b')
    vi.advanceTimersByTime(TOAST_GAP_MS)
    covers.expansionOpen = true // the music view opened meanwhile: it keeps its size
    vi.advanceTimersByTime(TOAST_SHOW_MS)
    covers.expansionOpen = false
    t.say('c')
    vi.advanceTimersByTime(TOAST_GAP_MS)
    covers.notificationShowing = true // so does a notification
    vi.advanceTimersByTime(TOAST_SHOW_MS)
    expect(sizes).toEqual(['260x42 @0', '150x34 @2000', '260x42 @2200', '260x42 @4400'])
  })

  it('waits under a notification until told to go on', () => {
    const { covers, s, t } = setup()
    covers.notificationShowing = true
    t.say('a')
    expect(s.showing).toBe(false)
    covers.notificationShowing = false
    t.next()
    expect(s.showing).toBe(true)
  })

  it('ends with its scope: a showing message is never hidden, a waiting one never shows', () => {
    const { s, t, sizes, scope } = setup()
    t.say('a')
    t.say('b')
    scope.stop()
    vi.advanceTimersByTime(10 * TOAST_SHOW_MS)
    expect(sizes).toEqual(['260x42 @0'])
    expect(vi.getTimerCount()).toBe(0)
    expect(s.message.text).toBe('a')
  })
})
